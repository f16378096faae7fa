#pragma once

#include <typeinfo>

namespace th {

// Whether `type` is exactly T's, for sorting components by their final class every frame.
// type_info's == also compares the mangled names whenever the types differ, a string compare
// per test per component. Identity is enough: each class tested for defines a virtual member
// out of line, so its one type_info is emitted beside that definition.
template <class T>
bool IsExactly(const std::type_info& type) {
    return &type == &typeid(T);
}

}  // namespace th
