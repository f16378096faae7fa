#pragma once

// What the scene loader's own files share. Only the .cpp files of this folder include it
// (scripts/check-layers refuses any other include of a *Private.h), so the JSON library stays
// out of every public header. The files, by topic:
//   SceneValues.cpp     places in a file, the problems found there, numbers, vectors, colours
//   SceneReferences.cpp "@id" and "@id/Type" references, template names, operation calls
//   SceneFields.cpp     a component's settings read through its Describe list
//   SceneSettings.cpp   the scene-wide "physics", "navigation" and "environment"
//   SceneDocuments.cpp  reading the scene file and the files it imports
//   SceneTemplates.cpp  template placements: copies, their ids and what "set" changes
//   SceneBuilder.cpp    objects, components and parents, then the objects themselves
//   SceneLoader.cpp     the public entry points, which throw nothing and leave nothing behind

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneLoader.h"

namespace th {

class ComponentRegistry;
class SceneObject;
class Transform;
class World;
enum class ObjectStage : std::uint8_t;

namespace scenefile {

// Ordered, so that problems are found and objects are built in the order of the file.
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Deep nesting is refused before it can exhaust the stack.
constexpr int kMaxDepth = 200;
// Templates placed inside one another multiply: a few lines could ask for more objects than
// memory holds. Far above any real scene.
constexpr std::size_t kMaxObjects = 100000;

// ---- Places and problems (SceneValues.cpp) ----

// Thrown at the first problem; the entry points turn it into the one-line message.
struct SceneError {
    std::string file;
    std::string pointer;  // JSON pointer; empty for the document as a whole
    std::string problem;

    std::string Message() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem; }
};

// A place in one file, as a JSON pointer.
struct Place {
    const std::string* file;
    std::string pointer;

    Place Key(std::string_view key) const {
        std::string escaped;
        for (char c : key) {
            escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return {file, pointer + "/" + escaped};
    }
    Place Index(std::size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }
    [[noreturn]] void Fail(std::string problem) const {
        throw SceneError{*file, pointer, std::move(problem)};
    }
};

// A value written for a message, cut short when it is long or deeply nested.
std::string Shown(const Json& value);
std::string Quoted(std::string_view text);
[[noreturn]] void Expected(const Place& at, std::string_view what, const Json& got);
const Json* Member(const Json& object, std::string_view key);

// ---- Values (SceneValues.cpp) ----

float ReadFloat(const Json& value, const Place& at);
int ReadInt(const Json& value, const Place& at);
bool ReadBool(const Json& value, const Place& at);
std::string ReadString(const Json& value, const Place& at);
Vec2 ReadVec2(const Json& value, const Place& at);
Vec3 ReadVec3(const Json& value, const Place& at);
Color ReadColor(const Json& value, const Place& at);
// Euler angles in degrees, or a quaternion [x, y, z, w].
Quat ReadRotation(const Json& value, const Place& at);
Vec3 ReadScale(const Json& value, const Place& at);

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
    const Scope* outer = nullptr;
    std::unordered_map<std::string, ObjectNode*> ids;

    ObjectNode* Find(const std::string& id) const {
        for (const Scope* scope = this; scope; scope = scope->outer) {
            if (auto it = scope->ids.find(id); it != scope->ids.end()) {
                return it->second;
            }
        }
        return nullptr;
    }
};

struct ComponentNode {
    const Json* json;
    Place at;
    std::string type;
    std::unique_ptr<Component> owned;  // until attached
    Component* component = nullptr;
};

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
    SceneObject* object = nullptr;
    // A placed template's own ids, which its copied settings resolve against.
    std::unique_ptr<Scope> copyScope;
    // A template whose root places another template is copied through both: the innermost
    // copy's ids stay the copy's own, these keep the scopes of the placements around it alive.
    std::vector<std::unique_ptr<Scope>> placementScopes;
    // The placement's "set": fields of one root component each, resolved where the placement
    // stands; the innermost placement's come first, so the outermost has the last word.
    struct Override {
        const Json* json;
        Place at;
        std::size_t component;
        const Scope* scope;
    };
    std::vector<Override> overrides;
};

using TemplateTable = std::unordered_map<std::string, SceneObject*>;

// What references and template names in one part of the scene resolve against.
struct Resolver {
    const Scope* scope = nullptr;
    const TemplateTable* templates = nullptr;
    const ComponentRegistry* types = nullptr;
};

// ---- References (SceneReferences.cpp) ----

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

// A reference value of the file bound among the resolver's ids; null leaves the slot empty.
void ReadReference(const Json& value, const Place& at, const Resolver& resolver, RefSlot& slot);
// A template name; null is no template.
Template ReadTemplateName(const Json& value, const Place& at, const TemplateTable& templates);
// {"target": "@id/Type", "call": "Operation"}: the operation must be one the component registers.
OperationCall ReadOperationCall(const Json& value, const Place& at, const Resolver& resolver);

// ---- Reading a JSON object through a Describe list (SceneFields.cpp) ----

// Whether a required field must be given: the fields a placement sets change a copy whose
// required fields its template has already given.
enum class Required { Demanded, AlreadyGiven };

// Every field the list names is checked and written when present; afterwards anything the
// list did not name is refused.
class JsonFields final : public Fields {
public:
    JsonFields(const Json& object, Place at, Resolver resolver, Required required = Required::Demanded)
        : _object(object), _at(std::move(at)), _resolver(resolver), _required(required) {}

    // Marks `key` as known and returns its value, or null when absent.
    const Json* Take(std::string_view key);
    // The same, and refuses a required field that is absent (or null) where it must be given.
    const Json* Present(std::string_view name, FieldFlag flag);

    void RefuseUnknownKeys(std::string_view owner) const;

protected:
    void Visit(std::string_view name, int& value, FieldFlag flag) override;
    void Visit(std::string_view name, float& value, FieldFlag flag) override;
    void Visit(std::string_view name, bool& value, FieldFlag flag) override;
    void Visit(std::string_view name, std::string& value, FieldFlag flag) override;
    void Visit(std::string_view name, Vec2& value, FieldFlag flag) override;
    void Visit(std::string_view name, Vec3& value, FieldFlag flag) override;
    void Visit(std::string_view name, Color& value, FieldFlag flag) override;
    void Visit(std::string_view name, std::vector<int>& value, FieldFlag flag) override;
    void Visit(std::string_view name, std::vector<float>& value, FieldFlag flag) override;
    void Visit(std::string_view name, std::vector<std::string>& value, FieldFlag flag) override;
    void Visit(std::string_view name, std::vector<Vec3>& value, FieldFlag flag) override;
    void Visit(std::string_view name, Template& value, FieldFlag flag) override;
    void Visit(std::string_view name, std::vector<Template>& value, FieldFlag flag) override;
    void Visit(std::string_view name, RefSlot& slot, FieldFlag flag) override;
    void Visit(std::string_view name, RefListSlot& list, FieldFlag flag) override;
    void Visit(std::string_view name, std::vector<OperationCall>& calls, FieldFlag flag) override;
    using Fields::VisitChoice;
    void VisitChoice(std::string_view name, std::string& value,
                     std::initializer_list<std::string_view> options) override;

private:
    template <class T, class ReadFn>
    void Read(std::string_view name, FieldFlag flag, T& out, ReadFn read) {
        if (const Json* value = Present(name, flag)) {
            out = read(*value, _at.Key(name));
        }
    }

    const Json& _object;
    Place _at;
    Resolver _resolver;
    Required _required;
    std::set<std::string, std::less<>> _known;
};

// ---- Files and imports (SceneDocuments.cpp) ----

struct Document {
    std::string file;  // as named in messages
    fs::path folder;   // imports are relative to it
    Json json;
    bool isScene = false;

    Place Root() const { return {&file, ""}; }
};

// The scene document and every file it imports (each once), in the order they are named.
class DocumentSet {
public:
    // The scene from its file, then its imports.
    void AddSceneFile(const std::string& path);
    // The scene from text; `file` names it in messages and `folder` resolves its imports.
    void AddSceneText(std::string_view text, const std::string& file, const fs::path& folder);
    const std::vector<std::unique_ptr<Document>>& All() const { return _documents; }

private:
    void AddScene(std::string_view text, const std::string& file, const fs::path& folder,
                  const fs::path& identity);
    Document& Add(std::string file, fs::path folder, Json json);
    static void CheckKeys(const Document& document);
    void LoadImports(const Document& document, const fs::path& identity);

    std::vector<std::unique_ptr<Document>> _documents;
    std::vector<fs::path> _inProgress;  // the chain of files being imported
    std::set<fs::path> _loaded;
};

// ---- Scene settings (SceneSettings.cpp) ----

// The scene file's "physics", "navigation" and "environment", each optional.
void ReadSceneSettings(const Document& scene, SceneSettings& settings);

// ---- Building (SceneBuilder.cpp, the placements in SceneTemplates.cpp) ----

// Turns the documents into objects that have not had their creation steps. Everything it made
// is listed in Created() so that a failed build can be thrown away whole.
class SceneBuilder {
public:
    explicit SceneBuilder(World& world);

    LoadedScene Build(const DocumentSet& documents);

    const std::vector<SceneObject*>& Created() const { return _created; }

private:
    struct TemplateEntry {
        std::string name;
        std::unique_ptr<Scope> scope;
        std::unique_ptr<ObjectNode> root;
    };
    // A template as its file writes it, read again for every placement.
    struct TemplateSource {
        const Json* tree;
        Place at;
        const Document* document;
    };

    // Templates and their placements (SceneTemplates.cpp).
    void IndexTemplates(const Document& document);
    void ReadTemplates(const Document& document);
    std::unique_ptr<Scope> TemplateScope(const Document& document);
    std::unique_ptr<ObjectNode> ReadPlacement(const Json& json, const Place& at, ObjectNode* container,
                                              Scope& scope, bool mayNameParent, int depth);
    const TemplateSource& SourceToPlace(const std::string& name, const Place& at) const;
    static void ReadOverrides(const Json& set, const Place& at, const std::string& templateName,
                              const Scope& standsIn, ObjectNode& node);
    static std::size_t RootComponentOfType(const ObjectNode& node, const std::string& type, const Place& at,
                                           const std::string& templateName);

    // Objects as the file describes them.
    void ReadSceneObjects(const Document& document);
    std::unique_ptr<ObjectNode> ReadObject(const Json& json, Place at, ObjectNode* container, Scope& scope,
                                           bool mayNameParent, int depth);
    static void ReadPose(JsonFields& fields, const Place& at, ObjectNode& node, bool mayNameParent);
    static void ReadParent(const Json& value, const Place& at, ObjectNode& node, bool mayNameParent);
    void ReadComponents(const Json& value, const Place& at, ObjectNode& node);
    static void RegisterId(ObjectNode& node, Scope& scope);
    void LinkParents();

    // The objects themselves.
    void CreateTopLevel(ObjectNode& node);
    void CreateTree(ObjectNode& node, Transform* parent, ObjectStage stage);
    void ApplyFields(ObjectNode& node, const Resolver& resolver) const;
    void RefuseOversizedNavigation(const Component& component, const Place& at) const;
    static void ListInFileOrder(const ObjectNode& node, std::vector<SceneObject*>& out);

    World& _world;
    const ComponentRegistry& _types;
    const Document* _scene = nullptr;
    const NavigationSettings* _navigation = nullptr;  // the scene's, while it is built
    std::size_t _objectsRead = 0;
    Scope _sceneScope;
    std::vector<std::unique_ptr<ObjectNode>> _sceneObjects;
    std::vector<TemplateEntry> _templates;
    std::unordered_map<std::string, TemplateSource> _templateSources;
    std::vector<std::string> _placing;  // the chain of templates being read, to refuse one inside itself
    TemplateTable _templateTable;
    std::vector<SceneObject*> _created;
};

}  // namespace scenefile

}  // namespace th
