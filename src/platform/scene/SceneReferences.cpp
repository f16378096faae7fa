/*
 * Splits the text of a scene reference into an id and a type, then points a slot at the object or
 * component they name. Parsing looks nothing up: the caller finds the object for the id between
 * the two calls and hands it to BindReference. Failures there come back as message text.
 */
#include "platform/scene/SceneReferences.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace th {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Written(const ReferenceText& reference) {
    std::string text = "@" + std::string(reference.id);
    if (!reference.type.empty()) {
        text += "/" + std::string(reference.type);
    }
    return text;
}

// Takes the first match in the object's component order, so a second component of the same type
// can't be reached this way.
Component* FindByTypeName(const SceneObject& target, std::string_view type, const ComponentRegistry& types) {
    for (const auto& component : target.Components()) {
        if (types.NameOf(*component) == type) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace

std::optional<ReferenceText> ParseReference(std::string_view text) {
    if (text.size() < 2 || text.front() != '@') {
        return std::nullopt;
    }
    // The result holds views into the caller's characters, so that text must outlive it.
    text.remove_prefix(1);
    ReferenceText reference{text, {}};
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        reference.id = text.substr(0, slash);
        reference.type = text.substr(slash + 1);
        // Refuses "@hero/", "@/Joystick" and "@a/b/c"; "@hero" skips this block and keeps its type
        // empty.
        if (reference.id.empty() || reference.type.empty() ||
            reference.type.find('/') != std::string_view::npos) {
            return std::nullopt;
        }
    }
    return reference;
}

std::string BindReference(const ReferenceText& reference, SceneObject& target, const ComponentRegistry& types,
                          RefSlot& slot) {
    // With no type given, the null component leaves it to Bind to accept or refuse the object.
    if (reference.type.empty()) {
        if (slot.Bind(target, nullptr)) {
            return {};
        }
        return "object " + Quoted(reference.id) + " has no " + slot.TypeName() + " component";
    }
    if (!slot.WantsComponent()) {
        return "a " + slot.TypeName() + " reference names an object (\"@" + std::string(reference.id) +
               "\"), not a component";
    }
    // Tested before the search, so that an unregistered type is told apart from a component the
    // object lacks.
    if (!types.Has(reference.type)) {
        return "unknown component type " + Quoted(reference.type) + " in " + Quoted(Written(reference));
    }
    Component* component = FindByTypeName(target, reference.type, types);
    if (!component) {
        return "object " + Quoted(reference.id) + " has no " + std::string(reference.type) + " component";
    }
    if (!slot.Bind(target, component)) {
        return Quoted(Written(reference)) + " is a " + std::string(reference.type) + ", expected a " +
               slot.TypeName();
    }
    return {};
}

}  // namespace th
