#include "platform/presentation/MeshView.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Fields.h"

namespace th {
namespace {

// In the order of the enums; the part list starts with the empty name of BodyPart::None.
constexpr std::array<std::string_view, 5> kShapeNames{"box", "sphere", "cylinder", "cone", "capsule"};
constexpr std::array<std::string_view, 8> kPartNames{"",      "body",  "head",  "arm.l",
                                                     "arm.r", "leg.l", "leg.r", "tool"};

template <std::size_t N>
int IndexOf(std::string_view name, const std::array<std::string_view, N>& names) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

}  // namespace

void MeshView::Describe(Fields& f) {
    f.Choice("shape", _shapeName, {"box", "sphere", "cylinder", "cone", "capsule"});
    f("color", _color);
    f("size", _size);
    f("center", _center);
    f.Choice("part", _partName, {"", "body", "head", "arm.l", "arm.r", "leg.l", "leg.r", "tool"});
    f("blobShadow", _blobShadow);
}

// Names become enums here, once: the renderer reads shape and part for every mesh every frame.
// The loader has already refused any name these lists lack, so a miss is the first entry.
void MeshView::OnCreate() {
    _shape = static_cast<MeshShape>(IndexOf(_shapeName, kShapeNames));
    _part = static_cast<BodyPart>(IndexOf(_partName, kPartNames) - 1);
}

}  // namespace th
