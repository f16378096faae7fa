/*
 * Turns a scene's JSON text, with the template files it imports, into objects and components in a
 * World, or into one error message that names the file, the JSON pointer and the problem.
 * DocumentSet parses the scene and follows its imports; SceneBuilder reads the documents into
 * trees of ObjectNode, creates the objects from them, and fills component fields last, because a
 * reference may point at an object written further down. JsonFields does the field reading: it
 * notes the keys that are asked for, so that the rest can be refused. A problem throws SceneError
 * from whatever depth it is found at, and the inner Build catches it and discards the objects made
 * so far. Nodes and places point into the parsed documents, which therefore have to stay alive and
 * unmoved for the whole build.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/TextFile.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/scene/SceneReferences.h"

namespace th {

namespace {

// Ordered, so that problems are found and objects are built in the order of the file.
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Deep nesting is refused before it can exhaust the stack.
constexpr int kMaxDepth = 200;
// Templates placed inside one another multiply: a few lines could ask for more objects than
// memory holds. Far above any real scene.
constexpr std::size_t kMaxObjects = 100000;

// Thrown by the readers and caught in one place, Build, so that no reader needs an error return.
// It does not derive from std::exception, so a handler for that type would let it pass.
struct SceneError {
    std::string file;
    std::string pointer;  // JSON pointer; empty for the document as a whole
    std::string problem;

    // With file "a.json" and pointer "/objects/0" the text is "a.json: /objects/0: problem". An
    // empty pointer is written as "/", which keeps the three parts in place.
    std::string Message() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem; }
};

// A place in one file, as a JSON pointer.
struct Place {
    // Borrowed from the Document that owns the name, so a place is usable only while that document
    // exists.
    const std::string* file;
    std::string pointer;

    Place Key(std::string_view key) const {
        std::string escaped;
        for (char c : key) {
            // JSON pointers give "~" and "/" a meaning of their own, so the key "a/b~c" becomes
            // "a~1b~0c". Escaping one character at a time keeps the "~" of an inserted "~1" from
            // being escaped again.
            escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return {file, pointer + "/" + escaped};
    }
    Place Index(std::size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }
    [[noreturn]] void Fail(std::string problem) const {
        // The file name is copied into the error, because the documents are destroyed when the
        // exception leaves Build's try block, before the message is put together.
        throw SceneError{*file, pointer, std::move(problem)};
    }
};

// In bytes, and counted after escaping, since the limit applies to the text as dumped.
constexpr std::size_t kShownLength = 48;
// The value itself is at depth 0, so five nested lists around a number are shown as [[[[[...]]]]].
// An empty container at the limit is still shown as empty.
constexpr int kShownDepth = 4;

// Writes a value for a message, stopping early at the length or depth limits: a huge or
// deeply nested value must neither blow up the message nor the stack.
void Sketch(const Json& value, int depth, std::string& out) {
    if (!value.is_structured()) {
        // The replace handler puts a substitute character where text is not valid UTF-8. With the
        // default handler dump would throw a library exception in the middle of reporting an
        // error.
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool isArray = value.is_array();
    out += isArray ? '[' : '{';
    if (depth >= kShownDepth && !value.empty()) {
        out += "...";
    }
    // The length is looked at between elements, so a single long string can overshoot it; Shown
    // makes the exact cut afterwards.
    for (auto it = value.begin(); depth < kShownDepth && it != value.end() && out.size() <= kShownLength;
         ++it) {
        if (it != value.begin()) {
            out += ',';
        }
        if (!isArray) {
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
        }
        Sketch(*it, depth + 1, out);
    }
    out += isArray ? ']' : '}';
}

std::string Shown(const Json& value) {
    std::string text;
    Sketch(value, 0, text);
    // 48 - 3 = 45 bytes of the value are kept, and the dots bring the result back to 48.
    return text.size() > kShownLength ? text.substr(0, kShownLength - 3) + "..." : text;
}

std::string Quoted(std::string_view text) {
    // Passing through Json adds the quotes and escapes, so a line break inside a name cannot split
    // the message, and long names are shortened like other values.
    return Shown(Json(std::string(text)));
}

// Being noreturn lets a reader such as ReadInt end with this call without a return statement after
// it.
[[noreturn]] void Expected(const Place& at, std::string_view what, const Json& got) {
    at.Fail("expected " + std::string(what) + ", got " + Shown(got));
}

// Null means that the key is absent. A key written as null gives a pointer to that null value
// instead, and callers such as Present treat the two differently. The pointer leads into the
// document and is not owned.
const Json* Member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// ---- Values ----

float ReadFloat(const Json& value, const Place& at) {
    if (!value.is_number()) {
        Expected(at, "a number", value);
    }
    double number = value.get<double>();
    // Compared as a double, before the conversion, because converting a value beyond float's range
    // is undefined. 1e39 is refused here, while 3e38 still fits.
    if (std::abs(number) > FLT_MAX) {
        at.Fail("number out of range: " + Shown(value));
    }
    return static_cast<float>(number);
}

int ReadInt(const Json& value, const Place& at) {
    // The parser keeps whole numbers without a minus sign as unsigned, so 2147483647 is accepted
    // in this branch and 2147483648 refused, while -5 goes on to the next one.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
            at.Fail("whole number out of range: " + Shown(value));
        }
        return static_cast<int>(value.get<std::uint64_t>());
    }
    // This test is also true for unsigned numbers, so it has to come second: a number of 2^63 or
    // more, read as signed, would turn negative and be judged by the wrong value.
    if (value.is_number_integer()) {
        std::int64_t number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) {
            at.Fail("whole number out of range: " + Shown(value));
        }
        return static_cast<int>(number);
    }
    // 3.0 is a whole number too.
    if (value.is_number_float()) {
        double number = value.get<double>();
        // 2e3 passes as 2000. 2.5 differs from its floor, and 1e10 is beyond int, so both drop
        // through to the message below. The range is tested before the cast because an int cast of
        // a larger double is undefined.
        if (number == std::floor(number) && number >= INT_MIN && number <= INT_MAX) {
            return static_cast<int>(number);
        }
    }
    Expected(at, "a whole number", value);
}

bool ReadBool(const Json& value, const Place& at) {
    if (!value.is_boolean()) {
        Expected(at, "true or false", value);
    }
    return value.get<bool>();
}

std::string ReadString(const Json& value, const Place& at) {
    if (!value.is_string()) {
        Expected(at, "a text", value);
    }
    return value.get<std::string>();
}

template <std::size_t N>
std::array<float, N> ReadNumbers(const Json& value, const Place& at, std::string_view shape) {
    // A wrong length is reported for the list as a whole, with the shape it should have; a wrong
    // element is reported at its own index, such as ".../1" for the second number.
    if (!value.is_array() || value.size() != N) {
        Expected(at, shape, value);
    }
    std::array<float, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        numbers[i] = ReadFloat(value[i], at.Index(i));
    }
    return numbers;
}

Vec2 ReadVec2(const Json& value, const Place& at) {
    auto [x, y] = ReadNumbers<2>(value, at, "[x, y]");
    return {x, y};
}

Vec3 ReadVec3(const Json& value, const Place& at) {
    auto [x, y, z] = ReadNumbers<3>(value, at, "[x, y, z]");
    return {x, y, z};
}

std::optional<Color> ParseHexColor(const std::string& text) {
    // Seven characters are "#rrggbb" and nine are "#rrggbbaa". Since everything after the "#" is
    // known to be a hex digit from here on, the stoi calls below cannot throw.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return std::nullopt;
    }
    auto channel = [&](std::size_t i) {
        // Two digits map 0 to 255 onto 0 to 1: "ff" gives 1 and "80" gives 128 / 255, about 0.502.
        return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255;
    };
    // The offsets skip the "#", so red is at 1, green at 3, blue at 5 and alpha at 7. Without
    // alpha digits the colour is opaque.
    return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

Color ReadColor(const Json& value, const Place& at) {
    constexpr std::string_view shape = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    if (value.is_string()) {
        if (auto color = ParseHexColor(value.get<std::string>())) {
            return *color;
        }
        Expected(at, shape, value);
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        Expected(at, shape, value);
    }
    // Numbers are taken as written, neither divided by 255 nor clamped, so full red is [1, 0, 0]
    // and values above 1 pass.
    Color color{ReadFloat(value[0], at.Index(0)), ReadFloat(value[1], at.Index(1)),
                ReadFloat(value[2], at.Index(2))};
    if (value.size() == 4) {
        color.a = ReadFloat(value[3], at.Index(3));
    }
    return color;
}

// Euler angles in degrees, or a quaternion [x, y, z, w].
Quat ReadRotation(const Json& value, const Place& at) {
    // The length alone tells the two forms apart. The shape text can stay empty because
    // ReadNumbers shows it only when the length is not 4.
    if (value.is_array() && value.size() == 4) {
        auto [x, y, z, w] = ReadNumbers<4>(value, at, "");
        Quat rotation{x, y, z, w};
        // A quaternion of almost no length describes no rotation. The sum is the squared length,
        // so 1e-12 stands for a length of one millionth. Other lengths are passed on unchanged;
        // nothing is normalised here.
        if (x * x + y * y + z * z + w * w < 1e-12f) {
            at.Fail("a rotation quaternion must not be zero");
        }
        return rotation;
    }
    if (!value.is_array() || value.size() != 3) {
        Expected(at, "angles [x, y, z] in degrees or a quaternion [x, y, z, w]", value);
    }
    return Quat::Euler(ReadVec3(value, at));
}

Vec3 ReadScale(const Json& value, const Place& at) {
    // A single number scales the three axes alike: 2 becomes (2, 2, 2). Zero and negative factors
    // are accepted in both forms.
    if (value.is_number()) {
        float s = ReadFloat(value, at);
        return {s, s, s};
    }
    // Checked here although ReadVec3 checks it too, so that the message mentions both accepted
    // forms.
    if (!value.is_array() || value.size() != 3) {
        Expected(at, "a number or [x, y, z]", value);
    }
    return ReadVec3(value, at);
}

// `read` is called with an element and its place, in list order. The first bad element throws, so
// a caller receives a whole list or none.
template <class T, class Read>
std::vector<T> ReadList(const Json& value, const Place& at, Read read) {
    if (!value.is_array()) {
        Expected(at, "a list", value);
    }
    std::vector<T> list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        list.push_back(read(value[i], at.Index(i)));
    }
    return list;
}

// ---- Objects as the file describes them ----

struct ObjectNode;

// The ids one part of the scene can refer to: a template's own ids, then (for templates of
// the scene file itself) the scene's.
struct Scope {
    // Borrowed. Only the scene's scope, a member of SceneBuilder, is used as an outer one, so it
    // outlives the scopes that point to it.
    const Scope* outer = nullptr;
    std::unordered_map<std::string, ObjectNode*> ids;

    // The innermost scope is asked first, so an id inside a template hides the same id in the
    // scene, and having it in both is not a duplicate.
    ObjectNode* Find(const std::string& id) const {
        for (const Scope* scope = this; scope; scope = scope->outer) {
            if (auto it = scope->ids.find(id); it != scope->ids.end()) {
                return it->second;
            }
        }
        return nullptr;
    }
};

// One entry of a "components" list. The component is made while reading, so that an unknown type
// is found early, but its fields wait until the objects exist.
struct ComponentNode {
    // Points into a document; ApplyFields reads the fields through it much later than the node was
    // made.
    const Json* json;
    Place at;
    std::string type;
    std::unique_ptr<Component> owned;  // until attached
    // Null until CreateTree attaches `owned`, and from then on a borrowed pointer to the attached
    // component.
    Component* component = nullptr;
};

// An object on its way from the file to the world: ReadObject fills it, LinkParents resolves its
// parent, CreateTree makes its object and ApplyFields sets its components. Each node has its own
// allocation, so the raw pointers kept in scopes, children and parents stay valid while the
// vectors grow.
struct ObjectNode {
    Place at;
    std::string id;
    std::string name;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    ObjectNode* container = nullptr;  // the object this one is nested in
    std::string parentId;             // "parent" of a top-level scene object
    Place parentAt;
    ObjectNode* parent = nullptr;  // resolved from parentId
    std::vector<ComponentNode> components;
    std::vector<std::unique_ptr<ObjectNode>> children;
    // Null until CreateTree. CreateTopLevel also uses it to tell that a node has been built
    // already.
    SceneObject* object = nullptr;
    // A placed template's own ids, which its copied settings resolve against.
    std::unique_ptr<Scope> copyScope;
    // The placement's "set": fields of one root component each, resolved where the placement stands.
    struct Override {
        const Json* json;
        Place at;
        // An index into `components` of the same node, looked up once by RootComponentOfType while
        // the placement is read.
        std::size_t component;
    };
    std::vector<Override> overrides;
};

using TemplateTable = std::unordered_map<std::string, SceneObject*>;

// What references and template names in one part of the scene resolve against.
struct Resolver {
    // These three are null in a Resolver made with {}. That serves only field lists without
    // templates, references and operation calls, whose readers use the pointers without testing
    // them.
    const Scope* scope = nullptr;
    const TemplateTable* templates = nullptr;
    const ComponentRegistry* types = nullptr;
};

// ---- Reading a JSON object through a Describe list ----

// Whether a required field must be given: the fields a placement sets change a copy whose
// required fields its template has already given.
enum class Required { Demanded, AlreadyGiven };

// Every field the list names is checked and written when present; afterwards anything the
// list did not name is refused.
class JsonFields final : public Fields {
public:
    // The JSON object is held by reference and has to outlive this reader.
    JsonFields(const Json& object, Place at, Resolver resolver, Required required = Required::Demanded)
        : _object(object), _at(std::move(at)), _resolver(resolver), _required(required) {}

    // Marks `key` as known and returns its value, or null when absent.
    const Json* Take(std::string_view key) {
        // The key is noted whether or not the file has it. RefuseUnknownKeys compares against
        // these notes, so it must run after the last Take or Describe, or fields still to come
        // would be refused.
        _known.emplace(key);
        return Member(_object, key);
    }

    void RefuseUnknownKeys(std::string_view owner) const {
        // Keys come in file order, so the first unknown one is the one reported, at its own
        // pointer.
        for (const auto& [key, value] : _object.items()) {
            if (!_known.contains(key)) {
                _at.Key(key).Fail("unknown field of " + std::string(owner));
            }
        }
    }

protected:
    // The simple overloads only choose the reader for the field's type. Read looks the key up, and
    // leaves the variable as it was when the key is absent.
    void Visit(std::string_view name, int& value, FieldFlag flag) override {
        Read(name, flag, value, ReadInt);
    }
    void Visit(std::string_view name, float& value, FieldFlag flag) override {
        Read(name, flag, value, ReadFloat);
    }
    void Visit(std::string_view name, bool& value, FieldFlag flag) override {
        Read(name, flag, value, ReadBool);
    }
    void Visit(std::string_view name, std::string& value, FieldFlag flag) override {
        Read(name, flag, value, ReadString);
    }
    void Visit(std::string_view name, Vec2& value, FieldFlag flag) override {
        Read(name, flag, value, ReadVec2);
    }
    void Visit(std::string_view name, Vec3& value, FieldFlag flag) override {
        Read(name, flag, value, ReadVec3);
    }
    void Visit(std::string_view name, Color& value, FieldFlag flag) override {
        Read(name, flag, value, ReadColor);
    }
    void Visit(std::string_view name, std::vector<int>& value, FieldFlag flag) override {
        Read(name, flag, value, [](const Json& v, const Place& at) { return ReadList<int>(v, at, ReadInt); });
    }
    void Visit(std::string_view name, std::vector<float>& value, FieldFlag flag) override {
        Read(name, flag, value,
             [](const Json& v, const Place& at) { return ReadList<float>(v, at, ReadFloat); });
    }
    void Visit(std::string_view name, std::vector<std::string>& value, FieldFlag flag) override {
        Read(name, flag, value,
             [](const Json& v, const Place& at) { return ReadList<std::string>(v, at, ReadString); });
    }
    void Visit(std::string_view name, std::vector<Vec3>& value, FieldFlag flag) override {
        Read(name, flag, value,
             [](const Json& v, const Place& at) { return ReadList<Vec3>(v, at, ReadVec3); });
    }
    void Visit(std::string_view name, Template& value, FieldFlag flag) override {
        // A member call rather than a free reader, because the name is looked up in the resolver's
        // template table.
        Read(name, flag, value, [this](const Json& v, const Place& at) { return ReadTemplate(v, at); });
    }
    void Visit(std::string_view name, std::vector<Template>& value, FieldFlag flag) override {
        Read(name, flag, value, [this](const Json& v, const Place& at) {
            return ReadList<Template>(v, at,
                                      [this](const Json& e, const Place& p) { return ReadTemplate(e, p); });
        });
    }
    // References do not go through Read, because a slot is bound in place instead of being
    // assigned a value.
    void Visit(std::string_view name, RefSlot& slot, FieldFlag flag) override {
        if (const Json* value = Present(name, flag)) {
            BindRef(*value, _at.Key(name), slot);
        }
    }
    void Visit(std::string_view name, RefListSlot& list, FieldFlag flag) override {
        const Json* value = Present(name, flag);
        if (!value) {
            return;
        }
        Place at = _at.Key(name);
        if (!value->is_array()) {
            Expected(at, "a list of references", *value);
        }
        // Sized before binding, since BindRef fills slots that exist already. Element i of the
        // file goes into slot i.
        list.Resize(value->size());
        for (std::size_t i = 0; i < value->size(); ++i) {
            BindRef((*value)[i], at.Index(i), list.Element(i));
        }
    }
    void Visit(std::string_view name, std::vector<OperationCall>& calls, FieldFlag flag) override {
        Read(name, flag, calls, [this](const Json& list, const Place& at) {
            return ReadList<OperationCall>(
                list, at, [this](const Json& call, const Place& callAt) { return ReadCall(call, callAt); });
        });
    }
    void VisitChoice(std::string_view name, std::string& value,
                     std::initializer_list<std::string_view> options) override {
        // A choice counts as optional, so an absent key keeps the value the component already had.
        const Json* given = Present(name, FieldFlag::Optional);
        if (!given) {
            return;
        }
        std::string text = ReadString(*given, _at.Key(name));
        // Collected during the search, so that when no option matches it holds the full list: with
        // options a and b the message says one of "a", "b".
        std::string listed;
        for (std::string_view option : options) {
            if (option == text) {
                value = std::move(text);
                return;
            }
            listed += (listed.empty() ? "" : ", ") + Quoted(option);
        }
        Expected(_at.Key(name), "one of " + listed, *given);
    }

private:
    // The value of a field, or null when it is absent (or null) and may be.
    const Json* Present(std::string_view name, FieldFlag flag) {
        const Json* value = Take(name);
        // For a required field a null counts as missing in both modes, while absence counts only
        // when the value is demanded. For an optional field a null is handed to the reader as a
        // value: ReadTemplate takes it for no template, ReadFloat refuses it.
        if (flag == FieldFlag::Required && (value ? value->is_null() : _required == Required::Demanded)) {
            _at.Key(name).Fail("missing required value");
        }
        return value;
    }

    template <class T, class ReadFn>
    void Read(std::string_view name, FieldFlag flag, T& out, ReadFn read) {
        if (const Json* value = Present(name, flag)) {
            // Assigned after the reader has returned, so a list with a bad element leaves no
            // half-filled field.
            out = read(*value, _at.Key(name));
        }
    }

    Template ReadTemplate(const Json& value, const Place& at) const {
        // An explicit null gives an empty Template, so a placement's "set" can take away one that
        // the copied template had.
        if (value.is_null()) {
            return {};
        }
        if (!value.is_string()) {
            Expected(at, "a template name", value);
        }
        const std::string& name = value.get_ref<const std::string&>();
        auto it = _resolver.templates->find(name);
        // By the time fields are applied, Build has entered every template of every document in
        // the table, so a name not found here is defined nowhere.
        if (it == _resolver.templates->end()) {
            at.Fail("no template named " + Quoted(name));
        }
        return Template(it->second, name);
    }

    void BindRef(const Json& value, const Place& at, RefSlot& slot) const {
        if (value.is_null()) {
            return;
        }
        std::optional<ReferenceText> reference;
        if (value.is_string()) {
            reference = ParseReference(value.get_ref<const std::string&>());
        }
        // A value that is no text and a text that does not parse end in the same message, which
        // shows both accepted forms.
        if (!reference) {
            Expected(at, "a reference \"@id\" or \"@id/Type\"", value);
        }
        ObjectNode* target = _resolver.scope->Find(std::string(reference->id));
        if (!target) {
            at.Fail("no object with id " + Quoted(reference->id));
        }
        // Target objects exist by now, because no field is applied until all trees are created.
        // The binding reports its problem as text, and the place in the file is added here.
        if (std::string problem = BindReference(*reference, *target->object, *_resolver.types, slot);
            !problem.empty()) {
            at.Fail(problem);
        }
    }

    // {"target": "@id/Type", "call": "Operation"}: the operation must be one the component registers.
    OperationCall ReadCall(const Json& value, const Place& at) const {
        if (!value.is_object()) {
            Expected(at, R"(an operation call {"target": "@id/Type", "call": "Operation"})", value);
        }
        // A reader of its own gives the call its own set of known keys, apart from those of the
        // component around it. It demands required values even inside a placement's "set", so a
        // call has to be written whole.
        JsonFields fields(value, at, _resolver);
        OperationCall call;
        // Required, so a missing or null target has thrown already and the pointer can be used
        // below without a test.
        const Json* target = fields.Present("target", FieldFlag::Required);
        fields("call", call.call, FieldFlag::Required);
        fields.RefuseUnknownKeys("an operation call");
        std::optional<ReferenceText> reference;
        if (target->is_string()) {
            reference = ParseReference(target->get_ref<const std::string&>());
        }
        // "@id" alone is enough for other references, but not here: an operation belongs to a
        // component, so the type has to be named.
        if (!reference || reference->type.empty()) {
            Expected(at.Key("target"), "a component reference \"@id/Type\"", *target);
        }
        RefSlotOf<Component> slot(&call.target);
        BindRef(*target, at.Key("target"), slot);
        // Comes after BindRef because the operation is looked up on the component that was just
        // bound. A wrong name is thus refused at load time, at the "call" key.
        if (!FindOperation(*call.target.Get(), call.call)) {
            at.Key("call").Fail(std::string(reference->type) + " has no operation " + Quoted(call.call));
        }
        return call;
    }

    const Json& _object;
    Place _at;
    Resolver _resolver;
    Required _required;
    // The keys asked for so far, including those that the file does not have.
    std::set<std::string, std::less<>> _known;
};

// ---- Scene settings ----

void Describe(Fields& f, PhysicsSettings& s) {
    // The texts in these lists are the keys that the file may use. A setting that is not listed
    // here is refused as unknown when a file gives it.
    f("queriesHitTriggers", s.queriesHitTriggers);
    f("gravity", s.gravity);
}

void Describe(Fields& f, NavigationSettings& s) {
    // No ranges are checked in this list; Build hands the finished settings to
    // CheckNavigationSettings, which sees them together.
    f("boundsMin", s.boundsMin);
    f("boundsMax", s.boundsMax);
    f("cellSize", s.cellSize);
    f("cellHeight", s.cellHeight);
    f("agentRadius", s.agentRadius);
    f("agentHeight", s.agentHeight);
    f("agentMaxClimb", s.agentMaxClimb);
    f("tileCells", s.tileCells);
    f("maxAgents", s.maxAgents);
    f("maxObstacles", s.maxObstacles);
}

void Describe(Fields& f, SceneEnvironment& s) {
    f("skyName", s.skyName);
    f("skyTop", s.skyTop);
    f("skyHorizon", s.skyHorizon);
    f("fogColor", s.fogColor);
    f("fogStart", s.fogStart);
    f("fogEnd", s.fogEnd);
}

// An absent section leaves the settings as they came in. The fields are read with an empty
// Resolver, so a Describe list used here must not name references, templates or operation calls.
template <class Settings>
void ReadSettings(const Json& document, const Place& at, std::string_view key, Settings& settings) {
    const Json* value = Member(document, key);
    if (!value) {
        return;
    }
    if (!value->is_object()) {
        Expected(at.Key(key), "an object", *value);
    }
    JsonFields fields(*value, at.Key(key), {});
    Describe(fields, settings);
    fields.RefuseUnknownKeys("the " + std::string(key) + " settings");
}

// ---- Files and imports ----

struct Document {
    std::string file;  // as named in messages
    fs::path folder;   // imports are relative to it
    Json json;
    bool isScene = false;

    // The place points at this document's `file`, so the document may not move while places made
    // from it are in use.
    Place Root() const { return {&file, ""}; }
};

Json ParseDocument(std::string_view text, const std::string& file) {
    Json json;
    try {
        // The library's exceptions are turned into SceneError here, because Build catches nothing
        // else. The file name is passed in as text since there is no Document yet.
        json = Json::parse(text);
    } catch (const Json::exception& error) {  // a syntax error, or a number beyond a double
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tagEnd = what.find("] ");
            what.starts_with("[json.exception") && tagEnd != std::string::npos) {
            what.erase(0, tagEnd + 2);
        }
        throw SceneError{file, "", "not valid JSON: " + what};
    }
    // Later code walks the top level by key, so a document that is a list or a single value has to
    // stop here.
    if (!json.is_object()) {
        throw SceneError{file, "", "expected an object, got " + Shown(json)};
    }
    return json;
}

// Far above any real scene or template file (the object limit at a few hundred bytes each),
// and far below what would exhaust memory once parsed.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// Gives one file one name, so that "a/../b.json" and "b.json" compare equal in the import checks.
// The weak form also accepts a path that does not exist, which matters for scenes given as text;
// if the file system reports an error, the path is tidied as text only.
fs::path Identity(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

// The scene document and every file it imports (each once), in the order they are named.
class DocumentSet {
public:
    void AddScene(std::string_view text, const std::string& file, const fs::path& folder,
                  const fs::path& identity) {
        // The scene is added before its imports, because SceneBuilder takes the first document as
        // the scene.
        auto& scene = Add(file, folder, ParseDocument(text, file));
        // Has to be set before CheckKeys, which uses it to choose the keys that are allowed.
        scene.isScene = true;
        CheckKeys(scene);
        LoadImports(scene, identity);
    }
    const std::vector<std::unique_ptr<Document>>& All() const { return _documents; }

private:
    Document& Add(std::string file, fs::path folder, Json json) {
        // Each document has its own allocation, so its address holds while the vector grows.
        // Places, template sources and the references held across the recursion in LoadImports
        // depend on that.
        _documents.push_back(
            std::make_unique<Document>(Document{std::move(file), std::move(folder), std::move(json)}));
        return *_documents.back();
    }

    static void CheckKeys(const Document& document) {
        static const std::set<std::string, std::less<>> sceneKeys{"import",      "physics", "navigation",
                                                                  "environment", "objects", "templates"};
        for (const auto& [key, value] : document.json.items()) {
            // Settings and objects are read from the scene document alone, so in a template file
            // they would have no effect; refusing them makes that visible.
            if (!document.isScene && key != "import" && key != "templates") {
                document.Root().Key(key).Fail("a template file holds only \"import\" and \"templates\"");
            }
            if (document.isScene && !sceneKeys.contains(key)) {
                document.Root().Key(key).Fail("unknown field of a scene file");
            }
        }
    }

    void LoadImports(const Document& document, const fs::path& identity) {
        // The two records differ in lifetime: `_inProgress` is the path from the scene down to
        // this file and is popped at the end, while `_loaded` keeps every file met.
        _inProgress.push_back(identity);
        _loaded.insert(identity);
        const Json* imports = Member(document.json, "import");
        Place at = document.Root().Key("import");
        if (imports && !imports->is_array()) {
            Expected(at, "a list of file paths", *imports);
        }
        for (std::size_t i = 0; imports && i < imports->size(); ++i) {
            std::string entry = ReadString((*imports)[i], at.Index(i));
            // Entries are relative to the importing file, not to the scene: "../t/a.json" named in
            // a file under "scenes" leads to "t/a.json". An absolute entry replaces the folder.
            fs::path path = (document.folder / entry).lexically_normal();
            fs::path id = Identity(path);
            // Tested before `_loaded`, because a file in progress is in both records. The other
            // way round, a cycle would be skipped in silence instead of being reported.
            if (std::find(_inProgress.begin(), _inProgress.end(), id) != _inProgress.end()) {
                at.Index(i).Fail("import cycle: " + Quoted(entry) + " imports this file again");
            }
            // Two files may import the same third one. The second mention is skipped; loading it
            // again would define its templates twice, which IndexTemplates refuses.
            if (_loaded.contains(id)) {
                continue;
            }
            std::string problem;
            std::optional<std::string> text = ReadTextFile(path.string(), kMaxFileBytes, problem);
            if (!text) {
                at.Index(i).Fail(Quoted(path.string()) + ": " + problem);
            }
            std::string file = path.string();
            Json json = ParseDocument(*text, file);
            Document& imported = Add(file, path.parent_path(), std::move(json));
            CheckKeys(imported);
            // Goes depth first: what a file imports is placed before the next entry of the list
            // that named it.
            LoadImports(imported, id);
        }
        _inProgress.pop_back();
    }

    std::vector<std::unique_ptr<Document>> _documents;
    std::vector<fs::path> _inProgress;  // the chain of files being imported
    std::set<fs::path> _loaded;
};

// ---- Building ----

// Turns the documents into objects that have not had their creation steps. Everything it made
// is listed in Created() so that a failed build can be thrown away whole.
class SceneBuilder {
public:
    explicit SceneBuilder(World& world) : _world(world), _types(world.ComponentTypes()) {}

    // Meant for a single call, since the members fill up and are not reset. The order carries
    // meaning: template names are indexed before objects place them, nodes are complete before
    // parents are linked, and all objects exist before a reference is bound.
    LoadedScene Build(const DocumentSet& documents) {
        LoadedScene scene;
        const Document& main = *documents.All().front();
        _scene = &main;
        _navigation = &scene.settings.navigation;
        ReadSettings(main.json, main.Root(), "physics", scene.settings.physics);
        ReadSettings(main.json, main.Root(), "navigation", scene.settings.navigation);
        if (std::string problem;
            Member(main.json, "navigation") && !CheckNavigationSettings(scene.settings.navigation, problem)) {
            main.Root().Key("navigation").Fail(problem);
        }
        ReadSettings(main.json, main.Root(), "environment", scene.settings.environment);
        for (const auto& document : documents.All()) {
            IndexTemplates(*document);
        }
        ReadSceneObjects(main);
        for (const auto& document : documents.All()) {
            ReadTemplates(*document);
        }
        // Waits until the scene's objects are all read, because an object may name a parent that
        // is written after it.
        LinkParents();
        for (auto& entry : _templates) {
            // Each template gets a tree of its own in the Prototype stage. This is the object that
            // Template fields point to; placed copies are separate trees read from the same JSON.
            CreateTree(*entry.root, nullptr, ObjectStage::Prototype);
            _templateTable[entry.name] = entry.root->object;
            scene.templates.emplace_back(entry.name, entry.root->object);
        }
        for (auto& node : _sceneObjects) {
            CreateTopLevel(*node);
        }
        // A separate pass, because a field of the first object may refer to the last one, whose
        // object must exist by then.
        for (auto& node : _sceneObjects) {
            ApplyFields(*node, {&_sceneScope, &_templateTable, &_types});
        }
        for (auto& entry : _templates) {
            ApplyFields(*entry.root, {entry.scope.get(), &_templateTable, &_types});
        }
        for (auto& node : _sceneObjects) {
            // Creation order will not do for the result. If A comes first and names B as its
            // parent, B is created before A, yet the list has to give A and then B.
            ListInFileOrder(*node, scene.objects);
        }
        return scene;
    }

    // Usable after a throw as well, since CreateTree adds each object as soon as it is made. The
    // pointers are not owned.
    const std::vector<SceneObject*>& Created() const { return _created; }

private:
    struct TemplateEntry {
        std::string name;
        std::unique_ptr<Scope> scope;
        std::unique_ptr<ObjectNode> root;
    };
    // A template as its file writes it, read again for every placement.
    struct TemplateSource {
        // Points into the document, which lets one description be read any number of times, with
        // fresh nodes for each placement.
        const Json* tree;
        Place at;
        const Document* document;
    };

    // Every template is known before any object is read, so that objects can place them.
    void IndexTemplates(const Document& document) {
        const Json* templates = Member(document.json, "templates");
        if (!templates) {
            return;
        }
        Place at = document.Root().Key("templates");
        if (!templates->is_object()) {
            Expected(at, "an object of named templates", *templates);
        }
        for (const auto& [name, tree] : templates->items()) {
            // One table serves all documents, so a name must be unique across the scene and its
            // imports. emplace keeps the first definition, and the message names the file that
            // holds it.
            auto [it, added] = _templateSources.emplace(name, TemplateSource{&tree, at.Key(name), &document});
            if (!added) {
                at.Key(name).Fail("template " + Quoted(name) + " is already defined in " +
                                  it->second.document->file);
            }
        }
    }

    void ReadSceneObjects(const Document& document) {
        const Json* objects = Member(document.json, "objects");
        if (!objects) {
            return;
        }
        Place at = document.Root().Key("objects");
        if (!objects->is_array()) {
            Expected(at, "a list of objects", *objects);
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            // Objects read by this loop are the only ones that may name a parent.
            _sceneObjects.push_back(ReadObject((*objects)[i], at.Index(i), nullptr, _sceneScope, true, 0));
        }
    }

    void ReadTemplates(const Document& document) {
        const Json* templates = Member(document.json, "templates");
        if (!templates) {
            return;
        }
        for (const auto& [name, tree] : templates->items()) {
            auto scope = TemplateScope(document);
            // The template's own name is on the chain while its tree is read, so a placement of
            // itself at any level inside is noticed.
            _placing.push_back(name);
            auto root =
                ReadObject(tree, document.Root().Key("templates").Key(name), nullptr, *scope, false, 0);
            _placing.pop_back();
            // The scope is kept along with the tree, because ApplyFields resolves the template's
            // references in it after reading is over.
            _templates.push_back({name, std::move(scope), std::move(root)});
        }
    }

    // Templates shared through imports see only their own ids; the scene's own ones may also
    // refer to the scene's objects.
    std::unique_ptr<Scope> TemplateScope(const Document& document) {
        auto scope = std::make_unique<Scope>();
        scope->outer = document.isScene ? &_sceneScope : nullptr;
        return scope;
    }

    // Reads one object and, by recursion, its children; nothing is put into the world yet. `scope`
    // receives the ids, `container` is null at the top, and `mayNameParent` is false for children
    // and for template roots.
    std::unique_ptr<ObjectNode> ReadObject(const Json& json, Place at, ObjectNode* container, Scope& scope,
                                           bool mayNameParent, int depth) {
        if (!json.is_object()) {
            Expected(at, "an object", json);
        }
        // Depth 200 is still accepted and 201 refused. A placement hands its depth on to the
        // template's tree, so nesting inside templates adds to the nesting around them.
        if (depth > kMaxDepth) {
            at.Fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
        }
        // Leaves before the object is counted, because reading the template's tree counts the
        // copy's root and everything below it.
        if (Member(json, "template")) {
            return ReadPlacement(json, at, container, scope, mayNameParent, depth);
        }
        // Templates count once for their prototype and once more per placement: a template of 10
        // objects placed 5 times makes 60. The 100001st object is refused.
        if (++_objectsRead > kMaxObjects) {
            _scene->Root().Fail("more than " + std::to_string(kMaxObjects) +
                                " objects, counting every copy of a placed template");
        }
        auto node = std::make_unique<ObjectNode>();
        node->at = at;
        node->container = container;
        JsonFields fields(json, at, {});
        fields("id", node->id);
        // The id serves as the default name, so "name" is read after it and replaces it when
        // given.
        node->name = node->id.empty() ? "Object" : node->id;
        fields("name", node->name);
        ReadPose(fields, at, *node, mayNameParent);
        if (const Json* components = fields.Take("components")) {
            ReadComponents(*components, at.Key("components"), *node);
        }
        // Marked as known here, but read further down. That way this object's unknown keys and its
        // id are dealt with before its children, and a child that repeats the id is the one
        // reported.
        fields.Take("children");
        fields.RefuseUnknownKeys("a scene object");
        RegisterId(*node, scope);
        if (const Json* children = Member(json, "children")) {
            Place childrenAt = at.Key("children");
            if (!children->is_array()) {
                Expected(childrenAt, "a list of objects", *children);
            }
            for (std::size_t i = 0; i < children->size(); ++i) {
                // Children share the scope of their parent, so ids have to differ across the whole
                // tree, not just among siblings.
                node->children.push_back(
                    ReadObject((*children)[i], childrenAt.Index(i), node.get(), scope, false, depth + 1));
            }
        }
        return node;
    }

    // A placed template is read as its template's tree, a copy with ids of its own, and then
    // takes the placement's id, name, activity, pose and parent in place of the root's.
    std::unique_ptr<ObjectNode> ReadPlacement(const Json& json, const Place& at, ObjectNode* container,
                                              Scope& scope, bool mayNameParent, int depth) {
        JsonFields fields(json, at, {});
        // Take cannot give null here, because ReadObject comes this way only when the key is
        // present. A null or other non-text value is refused by ReadString.
        std::string templateName = ReadString(*fields.Take("template"), at.Key("template"));
        const TemplateSource& source = SourceToPlace(templateName, at.Key("template"));
        // Refused by name before the template is read; RefuseUnknownKeys would object too, but
        // without pointing to "set".
        for (std::string_view key : {"components", "children"}) {
            if (Member(json, key)) {
                at.Key(key).Fail("a template placement takes no \"" + std::string(key) +
                                 "\"; change the copy's root through \"set\"");
            }
        }
        // Each placement has a fresh scope, so two copies of a template with the id "door" inside
        // do not clash. It follows the document that defines the template, not the one that places
        // it.
        auto copyScope = TemplateScope(*source.document);
        _placing.push_back(templateName);
        // Read with the template's own place, so that a mistake inside the tree is reported where
        // it is written and not at the placement.
        auto node = ReadObject(*source.tree, source.at, container, *copyScope, false, depth);
        _placing.pop_back();
        node->copyScope = std::move(copyScope);
        // From here on the root stands for the placement, so a duplicate id, for instance, points
        // to the placement.
        node->at = at;
        // The root's own id stays registered in the copy's scope for references inside the
        // template. Outside, the root is known by the placement's id, or by none.
        node->id.clear();
        fields("id", node->id);
        // As for any object, a name the template leaves out comes from the id.
        if (!Member(*source.tree, "name") && !node->id.empty()) {
            // A template root with the id "lamp" and no name is called "lamp" when read. Placed
            // with the id "hall" it becomes "hall"; placed without an id it keeps "lamp".
            node->name = node->id;
        }
        fields("name", node->name);
        // Works key by key: a placement that gives only a position keeps the template's rotation
        // and scale.
        ReadPose(fields, at, *node, mayNameParent);
        if (const Json* set = fields.Take("set")) {
            ReadOverrides(*set, at.Key("set"), templateName, *node);
        }
        fields.RefuseUnknownKeys("a template placement");
        // Registers in the scope around the placement, so neighbours can refer to the copy's root
        // by this id.
        RegisterId(*node, scope);
        return node;
    }

    const TemplateSource& SourceToPlace(const std::string& name, const Place& at) const {
        auto it = _templateSources.find(name);
        if (it == _templateSources.end()) {
            at.Fail("no template named " + Quoted(name));
        }
        // The depth limit would not catch this: a template whose root places the template itself
        // hands the same depth round and round.
        if (auto first = std::find(_placing.begin(), _placing.end(), name); first != _placing.end()) {
            std::string chain;
            // Begins at the first use of the name, not at the start of the chain. While a, b and c
            // are being read, placing b gives "b -> c -> b".
            for (auto step = first; step != _placing.end(); ++step) {
                chain += *step + " -> ";
            }
            at.Fail("template " + Quoted(name) + " is placed inside itself: " + chain + name);
        }
        return it->second;
    }

    static void ReadOverrides(const Json& set, const Place& at, const std::string& templateName,
                              ObjectNode& node) {
        if (!set.is_object()) {
            Expected(at, "an object of component types", set);
        }
        for (const auto& [type, values] : set.items()) {
            Place typeAt = at.Key(type);
            if (!values.is_object()) {
                Expected(typeAt, "an object of fields", values);
            }
            // The component is found now, while the template's name is at hand for the message.
            // The fields are only stored; their names and values are checked in ApplyFields.
            node.overrides.push_back(
                {&values, typeAt, RootComponentOfType(node, type, typeAt, templateName)});
        }
    }

    static std::size_t RootComponentOfType(const ObjectNode& node, const std::string& type, const Place& at,
                                           const std::string& templateName) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            if (node.components[i].type != type) {
                continue;
            }
            // The search goes on after a match for the sake of this test, since "set" names a
            // component by its type alone.
            if (found) {
                at.Fail("the root of template " + Quoted(templateName) + " has more than one " + type +
                        "; \"set\" cannot tell them apart");
            }
            found = i;
        }
        if (!found) {
            at.Fail("the root of template " + Quoted(templateName) + " has no " + type + " component");
        }
        return *found;
    }

    // Writes only what the JSON gives, which is why ReadPlacement can run it over a node that
    // already holds the template's pose. Rotation and scale use Take because each accepts more
    // than one form.
    static void ReadPose(JsonFields& fields, const Place& at, ObjectNode& node, bool mayNameParent) {
        fields("active", node.active);
        fields("position", node.position);
        if (const Json* rotation = fields.Take("rotation")) {
            node.rotation = ReadRotation(*rotation, at.Key("rotation"));
        }
        if (const Json* scale = fields.Take("scale")) {
            node.scale = ReadScale(*scale, at.Key("scale"));
        }
        if (const Json* parent = fields.Take("parent")) {
            ReadParent(*parent, at.Key("parent"), node, mayNameParent);
        }
    }

    static void ReadParent(const Json& value, const Place& at, ObjectNode& node, bool mayNameParent) {
        // Other objects already have their place from the tree they are written in, and a named
        // parent would compete with it.
        if (!mayNameParent) {
            at.Fail("only a top-level scene object may name its parent; nest it in \"children\" instead");
        }
        std::optional<ReferenceText> reference;
        if (value.is_string()) {
            reference = ParseReference(value.get_ref<const std::string&>());
        }
        // A parent is an object, so "@id/Type" is refused even though it is a valid reference
        // elsewhere.
        if (!reference || !reference->type.empty()) {
            Expected(at, "an object reference \"@id\"", value);
        }
        node.parentId = reference->id;
        node.parentAt = at;
    }

    void ReadComponents(const Json& value, const Place& at, ObjectNode& node) {
        if (!value.is_array()) {
            Expected(at, "a list of components", value);
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const Json& json = value[i];
            Place componentAt = at.Index(i);
            if (!json.is_object()) {
                Expected(componentAt, "a component object", json);
            }
            const Json* type = Member(json, "type");
            // The type is needed before the component exists, so it is read by hand here, and
            // ApplyFields later only marks it as known.
            if (!type) {
                componentAt.Key("type").Fail("missing required value");
            }
            std::string typeName = ReadString(*type, componentAt.Key("type"));
            std::unique_ptr<Component> component = _types.Create(typeName);
            if (!component) {
                componentAt.Key("type").Fail("unknown component type " + Quoted(typeName));
            }
            node.components.push_back(
                {&json, componentAt, std::move(typeName), std::move(component), nullptr});
        }
    }

    static void RegisterId(ObjectNode& node, Scope& scope) {
        // Ids are optional. An object without one cannot be referred to, and any number of such
        // objects may stand side by side.
        if (node.id.empty()) {
            return;
        }
        Place at = node.at.Key("id");
        // References are written "@id/Type", so a "/" inside an id would be taken for the start of
        // the type. front() needs the test above, as the id must not be empty.
        if (node.id.find('/') != std::string::npos || node.id.front() == '@') {
            at.Fail("an id may not contain \"/\" or begin with \"@\"");
        }
        // emplace leaves the first owner in place, so the message can say where the id was used
        // before. Only this one scope is compared.
        auto [it, added] = scope.ids.emplace(node.id, &node);
        if (!added) {
            at.Fail("duplicate id " + Quoted(node.id) + " (first used at " + it->second->at.pointer + ")");
        }
    }

    // A nested object goes up to its container and a top-level one to its named parent; a node
    // does not have both. Null means the top.
    static ObjectNode* Up(const ObjectNode& node) { return node.container ? node.container : node.parent; }

    void LinkParents() {
        for (auto& node : _sceneObjects) {
            if (node->parentId.empty()) {
                continue;
            }
            // The parent may be any object of the scene with an id, nested ones included. Ids
            // inside placed copies are in scopes of their own and are not found here.
            node->parent = _sceneScope.Find(node->parentId);
            if (!node->parent) {
                node->parentAt.Fail("no object with id " + Quoted(node->parentId));
            }
        }
        // Only named parents can close a loop, so every loop passes through one of them. The
        // walk is bounded for loops that do not pass through the object it starts from.
        for (auto& node : _sceneObjects) {
            std::size_t steps = 0;
            for (ObjectNode* up = node->parent; up && steps <= _sceneObjects.size() + _sceneScope.ids.size();
                 up = Up(*up), ++steps) {
                if (up == node.get()) {
                    node->parentAt.Fail("parent cycle: the object would be its own ancestor");
                }
            }
        }
    }

    // Follows containers only and ignores named parents, so the result is one of the nodes in
    // `_sceneObjects`.
    static ObjectNode& TopOf(ObjectNode& node) { return node.container ? TopOf(*node.container) : node; }

    // A top-level object with a named parent is built under it, so the parent goes first.
    void CreateTopLevel(ObjectNode& node) {
        // An object may have been built ahead of its turn, as the parent of an earlier one;
        // building it again would make a second copy.
        if (node.object) {
            return;
        }
        th::Transform* parent = nullptr;
        if (node.parent) {
            // The named parent may be nested, and its object exists only once its whole tree is
            // built. If A names b1, a child of B, then B is built with b1 first and A is placed
            // under b1.
            CreateTopLevel(TopOf(*node.parent));
            parent = &node.parent->object->Transform();
        }
        CreateTree(node, parent, ObjectStage::Building);
    }

    void CreateTree(ObjectNode& node, th::Transform* parent, ObjectStage stage) {
        SceneObject& object = _world.NewObject(node.name, parent, stage);
        // Recorded before the next step, so that the object is among those discarded if a later
        // one fails.
        _created.push_back(&object);
        node.object = &object;
        object.SetActive(node.active);
        object.Transform().SetLocalPosition(node.position);
        object.Transform().SetLocalRotation(node.rotation);
        object.Transform().SetLocalScale(node.scale);
        for (ComponentNode& component : node.components) {
            // Ownership moves to the object here, leaving `owned` empty; the node keeps a plain
            // pointer for ApplyFields.
            component.component = &object.Attach(std::move(component.owned));
        }
        for (auto& child : node.children) {
            // Children take the stage of their root, so everything below a template's root is a
            // prototype as well.
            CreateTree(*child, &object.Transform(), stage);
        }
    }

    // A placed copy's settings resolve among its own ids, what its placement sets among the
    // ids around the placement; the set fields are written last, over the template's.
    void ApplyFields(ObjectNode& node, const Resolver& resolver) const {
        Resolver inside = resolver;
        if (node.copyScope) {
            inside.scope = node.copyScope.get();
        }
        for (ComponentNode& component : node.components) {
            JsonFields fields(*component.json, component.at, inside);
            // The type was used when the component was created. Taking it again only marks the key
            // as known, or it would be refused as an unknown field.
            fields.Take("type");
            component.component->Describe(fields);
            fields.RefuseUnknownKeys(component.type);
            // Runs after Describe, because it measures the values that the component has ended up
            // with.
            RefuseOversizedNavigation(*component.component, component.at);
        }
        for (auto& child : node.children) {
            ApplyFields(*child, inside);
        }
        for (const ObjectNode::Override& change : node.overrides) {
            ComponentNode& component = node.components[change.component];
            // A "set" that changes one field need not repeat the required ones. It uses `resolver`
            // rather than `inside`, so "@door" here means the door near the placement, not the one
            // in the copy.
            JsonFields fields(*change.json, change.at, resolver, Required::AlreadyGiven);
            component.component->Describe(fields);
            fields.RefuseUnknownKeys(component.type);
            // Measured again, since a size that fitted in the template may not fit after the
            // change. The failure then points to the placement.
            RefuseOversizedNavigation(*component.component, change.at);
        }
    }

    // Obstacles and agents are refused at the field that makes them larger than the navigation
    // can hold (see CheckNavigationFit); an obstacle is measured as its object scales it.
    void RefuseOversizedNavigation(const Component& component, const Place& at) const {
        std::string problem;
        if (const auto* obstacle = dynamic_cast<const NavObstacle*>(&component)) {
            // The scale includes that of the objects above, so the same obstacle can fit in its
            // template and be refused in a copy under an enlarged parent.
            const Vec3 scale = obstacle->Transform().LossyScale();
            const Vec3 size = Scale(obstacle->Size(), scale);
            // A negative scale mirrors the object and would give a negative extent, hence abs.
            // Only x and z are checked; the height is not passed on.
            if (!CheckNavigationFit(std::abs(size.x), std::abs(size.z), *_navigation, problem)) {
                const bool scaled = scale.x != 1 || scale.z != 1;
                at.Key("size").Fail(
                    std::string(scaled ? "the obstacle as its object scales it" : "the obstacle") + " is " +
                    problem);
            }
        } else if (const auto* agent = dynamic_cast<const NavAgent*>(&component)) {
            // The check takes widths, so the radius is doubled: 0.5 makes an agent 1 across.
            // Unlike an obstacle, an agent is not measured with its object's scale.
            const float across = 2 * agent->Radius();
            if (!CheckNavigationFit(across, across, *_navigation, problem)) {
                at.Key("radius").Fail("the agent is " + problem);
            }
        }
    }

    // Lists an object before its children, and the children in the order they are written.
    static void ListInFileOrder(const ObjectNode& node, std::vector<SceneObject*>& out) {
        out.push_back(node.object);
        for (const auto& child : node.children) {
            ListInFileOrder(*child, out);
        }
    }

    World& _world;
    const ComponentRegistry& _types;
    const Document* _scene = nullptr;
    const NavigationSettings* _navigation = nullptr;  // the scene's, while it is built
    // Counts over the whole build, prototypes included, and is not reset between templates.
    std::size_t _objectsRead = 0;
    // Holds the ids of the scene's own objects, and is the outer scope of the templates that the
    // scene file defines.
    Scope _sceneScope;
    std::vector<std::unique_ptr<ObjectNode>> _sceneObjects;
    std::vector<TemplateEntry> _templates;
    std::unordered_map<std::string, TemplateSource> _templateSources;
    std::vector<std::string> _placing;  // the chain of templates being read, to refuse one inside itself
    TemplateTable _templateTable;
    std::vector<SceneObject*> _created;
};

std::optional<LoadedScene> Build(World& world, const std::function<void(DocumentSet&)>& readDocuments,
                                 std::string& error) {
    // Declared outside the try block, so that its list of created objects can still be read after
    // a failure.
    SceneBuilder builder(world);
    try {
        // Lives until the builder has finished, as the nodes read from its JSON up to the last
        // field.
        DocumentSet documents;
        readDocuments(documents);
        return builder.Build(documents);
    } catch (const SceneError& problem) {
        error = problem.Message();
    }
    // Reached only after a SceneError. It removes what was created up to that point, so a failed
    // load leaves no part of a scene behind.
    world.Discard(builder.Created());
    return std::nullopt;
}

}  // namespace

std::optional<LoadedScene> BuildSceneFromFile(World& world, const std::string& path, std::string& error) {
    return Build(
        world,
        [&](DocumentSet& documents) {
            std::string problem;
            std::optional<std::string> text = ReadTextFile(path, kMaxFileBytes, problem);
            if (!text) {
                // There is no document yet to make a Place from, so the error is put together by
                // hand, with an empty pointer for the file as a whole.
                throw SceneError{path, "", problem};
            }
            // The scene's own folder is the base for its imports, wherever the program was
            // started.
            documents.AddScene(*text, path, fs::path(path).parent_path(), Identity(path));
        },
        error);
}

std::optional<LoadedScene> BuildSceneFromText(World& world, std::string_view json, const std::string& name,
                                              const std::string& folder, std::string& error) {
    return Build(
        world,
        [&](DocumentSet& documents) {
            // The text need not exist as a file, but it gets the identity of `name` inside
            // `folder`. An import that leads back to that path is then recognised as a cycle.
            documents.AddScene(json, name, folder, Identity(fs::path(folder) / name));
        },
        error);
}

}  // namespace th
