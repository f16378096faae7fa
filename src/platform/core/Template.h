#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace th {

class SceneObject;

// A stored object tree (from the scene file or an imported template file) that is copied into
// the scene with Instantiate. Reads empty once the templates it came from are unloaded.
class Template {
public:
    Template() = default;
    Template(SceneObject* prototype, std::string name) : _prototype(prototype), _name(std::move(name)) {}

    explicit operator bool() const { return static_cast<bool>(_prototype); }
    SceneObject* Prototype() const { return _prototype.Get(); }
    const std::string& Name() const { return _name; }

private:
    Ref<SceneObject> _prototype;
    std::string _name;
};

}  // namespace th
