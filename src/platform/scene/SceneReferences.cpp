// References as scene files write them, "@id" and "@id/Type", bound among the ids in scope;
// template names; the operation calls of a button's onClick.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

namespace {

// Plain quotes: ids and type names are short texts of the file.
std::string InQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Written(const ReferenceText& reference) {
    std::string text = "@" + std::string(reference.id);
    if (!reference.type.empty()) {
        text += "/" + std::string(reference.type);
    }
    return text;
}

// Returns the first match in the target's component order, so with two components of one type a
// reference by name reaches the first.
Component* FindByTypeName(const SceneObject& target, std::string_view type, const ComponentRegistry& types) {
    for (const auto& component : target.Components()) {
        if (types.NameOf(*component) == type) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace

// "@hero" gives the id "hero" and an empty type, "@hero/Joystick" gives both. "hero", "@",
// "@/Joystick", "@hero/" and "@a/b/c" are not references. The result holds views into `text`, so
// the caller's string must outlive it.
std::optional<ReferenceText> ParseReference(std::string_view text) {
    if (text.size() < 2 || text.front() != '@') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    ReferenceText reference{text, {}};
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        reference.id = text.substr(0, slash);
        reference.type = text.substr(slash + 1);
        if (reference.id.empty() || reference.type.empty() ||
            reference.type.find('/') != std::string_view::npos) {
            return std::nullopt;
        }
    }
    return reference;
}

// Returns the problem as text instead of throwing, as it knows no place in a file; ReadReference
// adds the place. The checks go from the kind of slot to the type name, the target's components
// and the final binding, so each mistake gets its own message.
std::string BindReference(const ReferenceText& reference, SceneObject& target, const ComponentRegistry& types,
                          RefSlot& slot) {
    if (reference.type.empty()) {
        // With no type written, the slot gets only the object and decides itself whether that will
        // do.
        if (slot.Bind(target, nullptr)) {
            return {};
        }
        return "object " + InQuotes(reference.id) + " has no " + slot.TypeName() + " component";
    }
    if (!slot.WantsComponent()) {
        return "a " + slot.TypeName() + " reference names an object (\"@" + std::string(reference.id) +
               "\"), not a component";
    }
    // Tells a misspelled type apart from a known type that the object simply lacks.
    if (!types.Has(reference.type)) {
        return "unknown component type " + InQuotes(reference.type) + " in " + InQuotes(Written(reference));
    }
    Component* component = FindByTypeName(target, reference.type, types);
    if (!component) {
        return "object " + InQuotes(reference.id) + " has no " + std::string(reference.type) + " component";
    }
    if (!slot.Bind(target, component)) {
        return InQuotes(Written(reference)) + " is a " + std::string(reference.type) + ", expected a " +
               slot.TypeName();
    }
    return {};
}

// Null returns before the slot is touched. Anything else must name an id in scope and bind, or
// this throws at `at`.
void ReadReference(const Json& value, const Place& at, const Resolver& resolver, RefSlot& slot) {
    if (value.is_null()) {
        return;
    }
    std::optional<ReferenceText> reference;
    if (value.is_string()) {
        // Taken by reference on purpose: the parsed id and type are views into this string, and a
        // temporary copy would leave them dangling.
        reference = ParseReference(value.get_ref<const std::string&>());
    }
    if (!reference) {
        Expected(at, "a reference \"@id\" or \"@id/Type\"", value);
    }
    // The search goes from the innermost scope outwards, so an id inside a template hides the same
    // id in the scene.
    ObjectNode* target = resolver.scope->Find(std::string(reference->id));
    if (!target) {
        at.Fail("no object with id " + Quoted(reference->id));
    }
    // Dereferences the node's object, so the objects and their components must have been created
    // before any reference is read.
    if (std::string problem = BindReference(*reference, *target->object, *resolver.types, slot);
        !problem.empty()) {
        at.Fail(problem);
    }
}

Template ReadTemplateName(const Json& value, const Place& at, const TemplateTable& templates) {
    if (value.is_null()) {
        return {};
    }
    if (!value.is_string()) {
        Expected(at, "a template name", value);
    }
    const std::string& name = value.get_ref<const std::string&>();
    auto it = templates.find(name);
    if (it == templates.end()) {
        at.Fail("no template named " + Quoted(name));
    }
    return Template(it->second, name);
}

// Reads one call in three steps: the keys, the target reference, then the operation. The last
// needs the bound component, so its order is fixed.
OperationCall ReadOperationCall(const Json& value, const Place& at, const Resolver& resolver) {
    if (!value.is_object()) {
        Expected(at, R"(an operation call {"target": "@id/Type", "call": "Operation"})", value);
    }
    JsonFields fields(value, at, resolver);
    OperationCall call;
    // Taken by hand, as the raw value is parsed below. The default Required::Demanded makes
    // Present throw when it is missing or null, so `target` can be dereferenced afterwards.
    const Json* target = fields.Present("target", FieldFlag::Required);
    fields("call", call.call, FieldFlag::Required);
    fields.RefuseUnknownKeys("an operation call");
    std::optional<ReferenceText> reference;
    if (target->is_string()) {
        reference = ParseReference(target->get_ref<const std::string&>());
    }
    // "@id" alone is refused, because an operation is looked up on a component, not on an object.
    if (!reference || reference->type.empty()) {
        Expected(at.Key("target"), "a component reference \"@id/Type\"", *target);
    }
    // The slot writes through to call.target, which the operation check below reads back.
    RefSlotOf<Component> slot(&call.target);
    ReadReference(*target, at.Key("target"), resolver, slot);
    // Checked while loading, so a misspelled operation stops the build with an error at "call"
    // instead of surfacing when the call is made.
    if (!FindOperation(*call.target.Get(), call.call)) {
        at.Key("call").Fail(std::string(reference->type) + " has no operation " + Quoted(call.call));
    }
    return call;
}

}  // namespace th::scenefile
