// A component's settings read from its JSON object through its Describe list.
#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

// The key is recorded even when it is absent from the object, since RefuseUnknownKeys only asks
// whether a key was ever looked up.
const Json* JsonFields::Take(std::string_view key) {
    _known.emplace(key);
    return Member(_object, key);
}

// For a required field, an explicit null is refused in both modes, but absence only under
// Required::Demanded. So in a placement's "set", leaving out a required field keeps the copy's
// value, while writing null for it fails. An optional null is handed on for the reader to judge.
const Json* JsonFields::Present(std::string_view name, FieldFlag flag) {
    const Json* value = Take(name);
    if (flag == FieldFlag::Required && (value ? value->is_null() : _required == Required::Demanded)) {
        _at.Key(name).Fail("missing required value");
    }
    return value;
}

// Call it only after all fields have been visited: a key not yet taken counts as unknown and is
// refused.
void JsonFields::RefuseUnknownKeys(std::string_view owner) const {
    for (const auto& [key, value] : _object.items()) {
        if (!_known.contains(key)) {
            _at.Key(key).Fail("unknown field of " + std::string(owner));
        }
    }
}

// This and the other overloads built on Read leave the value as it was when the key is absent, so
// the component's default stands. The reader returns before the assignment, so a refused value
// never reaches the field.
void JsonFields::Visit(std::string_view name, int& value, FieldFlag flag) {
    Read(name, flag, value, ReadInt);
}

void JsonFields::Visit(std::string_view name, float& value, FieldFlag flag) {
    Read(name, flag, value, ReadFloat);
}

void JsonFields::Visit(std::string_view name, bool& value, FieldFlag flag) {
    Read(name, flag, value, ReadBool);
}

void JsonFields::Visit(std::string_view name, std::string& value, FieldFlag flag) {
    Read(name, flag, value, ReadString);
}

void JsonFields::Visit(std::string_view name, Vec2& value, FieldFlag flag) {
    Read(name, flag, value, ReadVec2);
}

void JsonFields::Visit(std::string_view name, Vec3& value, FieldFlag flag) {
    Read(name, flag, value, ReadVec3);
}

void JsonFields::Visit(std::string_view name, Color& value, FieldFlag flag) {
    Read(name, flag, value, ReadColor);
}

void JsonFields::Visit(std::string_view name, std::vector<int>& value, FieldFlag flag) {
    // A given list replaces the old one whole. ReadList passes each element its own index, so a
    // bad third entry is reported at a pointer ending in "/2".
    Read(name, flag, value, [](const Json& v, const Place& at) { return ReadList<int>(v, at, ReadInt); });
}

void JsonFields::Visit(std::string_view name, std::vector<float>& value, FieldFlag flag) {
    Read(name, flag, value, [](const Json& v, const Place& at) { return ReadList<float>(v, at, ReadFloat); });
}

void JsonFields::Visit(std::string_view name, std::vector<std::string>& value, FieldFlag flag) {
    Read(name, flag, value,
         [](const Json& v, const Place& at) { return ReadList<std::string>(v, at, ReadString); });
}

void JsonFields::Visit(std::string_view name, std::vector<Vec3>& value, FieldFlag flag) {
    Read(name, flag, value, [](const Json& v, const Place& at) { return ReadList<Vec3>(v, at, ReadVec3); });
}

void JsonFields::Visit(std::string_view name, Template& value, FieldFlag flag) {
    // The name is looked up during the visit, so the template table must already hold every
    // template that a field may name.
    Read(name, flag, value,
         [this](const Json& v, const Place& at) { return ReadTemplateName(v, at, *_resolver.templates); });
}

void JsonFields::Visit(std::string_view name, std::vector<Template>& value, FieldFlag flag) {
    Read(name, flag, value, [this](const Json& v, const Place& at) {
        return ReadList<Template>(v, at, [this](const Json& e, const Place& p) {
            return ReadTemplateName(e, p, *_resolver.templates);
        });
    });
}

// Does not go through Read, because ReadReference binds the slot in place and returns no value to
// assign.
void JsonFields::Visit(std::string_view name, RefSlot& slot, FieldFlag flag) {
    if (const Json* value = Present(name, flag)) {
        ReadReference(*value, _at.Key(name), _resolver, slot);
    }
}

void JsonFields::Visit(std::string_view name, RefListSlot& list, FieldFlag flag) {
    const Json* value = Present(name, flag);
    if (!value) {
        return;
    }
    Place at = _at.Key(name);
    // A null is refused here even for an optional list, unlike a single reference, where null is
    // accepted. Null elements inside the list do pass, and their slots stay as Resize made them.
    if (!value->is_array()) {
        Expected(at, "a list of references", *value);
    }
    // Sized first, so that Element(i) exists for each entry of the file; an empty array gives an
    // empty list.
    list.Resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        ReadReference((*value)[i], at.Index(i), _resolver, list.Element(i));
    }
}

void JsonFields::Visit(std::string_view name, std::vector<OperationCall>& calls, FieldFlag flag) {
    // Each entry is read by ReadOperationCall through a JsonFields of its own, so its unknown keys
    // are checked apart from those of this object.
    Read(name, flag, calls, [this](const Json& list, const Place& at) {
        return ReadList<OperationCall>(list, at, [this](const Json& call, const Place& callAt) {
            return ReadOperationCall(call, callAt, _resolver);
        });
    });
}

void JsonFields::VisitChoice(std::string_view name, std::string& value,
                             std::initializer_list<std::string_view> options) {
    // A choice is always optional: without the key, the value keeps its default.
    const Json* given = Present(name, FieldFlag::Optional);
    if (!given) {
        return;
    }
    std::string text = ReadString(*given, _at.Key(name));
    std::string listed;
    for (std::string_view option : options) {
        if (option == text) {
            value = std::move(text);
            return;
        }
        // Collects the options passed over so far. When none matches, the list is complete and
        // goes into the message, separated by commas.
        listed += (listed.empty() ? "" : ", ") + Quoted(option);
    }
    Expected(_at.Key(name), "one of " + listed, *given);
}

}  // namespace th::scenefile
