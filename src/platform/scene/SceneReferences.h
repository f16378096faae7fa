#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace th {

class ComponentRegistry;
class RefSlot;
class SceneObject;

// A reference as scene files write it: "@id" names an object, "@id/Type" a component on it.
struct ReferenceText {
    std::string_view id;
    std::string_view type;  // empty for an object reference
};

// Null when the text is not a reference.
std::optional<ReferenceText> ParseReference(std::string_view text);

// Points `slot` at what `reference` names on `target` (the object with that id). Returns what
// is wrong, or an empty text once the slot is bound.
std::string BindReference(const ReferenceText& reference, SceneObject& target, const ComponentRegistry& types,
                          RefSlot& slot);

}  // namespace th
