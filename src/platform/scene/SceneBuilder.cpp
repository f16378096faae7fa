// Objects, their components and parents as the file describes them, then the objects
// themselves: created in file order, their settings written once every object exists.
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

namespace {

// One step towards the root. A nested object has a container and may not name a parent, so at most
// one of the two leads up; null means the top.
ObjectNode* Up(const ObjectNode& node) {
    return node.container ? node.container : node.parent;
}

// Follows containers only, not named parents, so it ends at the root of the tree that CreateTree
// builds in one go.
ObjectNode& TopOf(ObjectNode& node) {
    return node.container ? TopOf(*node.container) : node;
}

}  // namespace

SceneBuilder::SceneBuilder(World& world) : _world(world), _types(world.ComponentTypes()) {}

LoadedScene SceneBuilder::Build(const DocumentSet& documents) {
    LoadedScene scene;
    const Document& main = *documents.All().front();
    _scene = &main;
    // Points into the local result, so it serves this call only. ApplyFields measures obstacles
    // and agents against it, which is why the scene settings are read before anything else.
    _navigation = &scene.settings.navigation;
    ReadSceneSettings(main, scene.settings);
    // Every document's templates are indexed before the first object is read, because an object
    // may turn out to be a placement of one.
    for (const auto& document : documents.All()) {
        IndexTemplates(*document);
    }
    ReadSceneObjects(main);
    for (const auto& document : documents.All()) {
        ReadTemplates(*document);
    }
    LinkParents();
    // Templates become prototypes without a parent. All of them are in the table before any
    // settings are written, so a setting can refer to whichever template it likes.
    for (auto& entry : _templates) {
        CreateTree(*entry.root, nullptr, ObjectStage::Prototype);
        _templateTable[entry.name] = entry.root->object;
        scene.templates.emplace_back(entry.name, entry.root->object);
    }
    for (auto& node : _sceneObjects) {
        CreateTopLevel(*node);
    }
    // Settings wait until all objects exist, so a reference may point to an object further down
    // the file.
    for (auto& node : _sceneObjects) {
        ApplyFields(*node, {&_sceneScope, &_templateTable, &_types});
    }
    for (auto& entry : _templates) {
        ApplyFields(*entry.root, {entry.scope.get(), &_templateTable, &_types});
    }
    // Creation may have built a named parent ahead of its turn, so the list is taken from the
    // nodes, which still stand in file order.
    for (auto& node : _sceneObjects) {
        ListInFileOrder(*node, scene.objects);
    }
    return scene;
}

void SceneBuilder::ReadSceneObjects(const Document& document) {
    const Json* objects = Member(document.json, "objects");
    if (!objects) {
        return;
    }
    Place at = document.Root().Key("objects");
    if (!objects->is_array()) {
        Expected(at, "a list of objects", *objects);
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        _sceneObjects.push_back(ReadObject((*objects)[i], at.Index(i), nullptr, _sceneScope, true, 0));
    }
}

// Turns JSON into a tree of nodes, recursing into children. Components are created here, but no
// object enters the world until the whole scene has been read and its parents linked.
std::unique_ptr<ObjectNode> SceneBuilder::ReadObject(const Json& json, Place at, ObjectNode* container,
                                                     Scope& scope, bool mayNameParent, int depth) {
    if (!json.is_object()) {
        Expected(at, "an object", json);
    }
    // Top-level objects start at depth 0, so a depth of exactly kMaxDepth is still accepted.
    if (depth > kMaxDepth) {
        at.Fail("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    if (Member(json, "template")) {
        return ReadPlacement(json, at, container, scope, mayNameParent, depth);
    }
    if (++_objectsRead > kMaxObjects) {
        _scene->Root().Fail("more than " + std::to_string(kMaxObjects) +
                            " objects, counting every copy of a placed template");
    }
    auto node = std::make_unique<ObjectNode>();
    node->at = at;
    node->container = container;
    JsonFields fields(json, at, {});
    fields("id", node->id);
    // The name falls back to the id, then to "Object"; a "name" key, read next, replaces either.
    node->name = node->id.empty() ? "Object" : node->id;
    fields("name", node->name);
    ReadPose(fields, at, *node, mayNameParent);
    if (const Json* components = fields.Take("components")) {
        ReadComponents(*components, at.Key("components"), *node);
    }
    // Taken so that the check for unknown keys lets it pass; the children are read below, after
    // this object's id is registered, so a child repeating that id is the one reported.
    fields.Take("children");
    fields.RefuseUnknownKeys("a scene object");
    RegisterId(*node, scope);
    if (const Json* children = Member(json, "children")) {
        Place childrenAt = at.Key("children");
        if (!children->is_array()) {
            Expected(childrenAt, "a list of objects", *children);
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            // The child keeps a plain pointer to its container, and the scope one to each object
            // with an id. Both stay good because nodes live on the heap and do not move when their
            // owner does.
            node->children.push_back(
                ReadObject((*children)[i], childrenAt.Index(i), node.get(), scope, false, depth + 1));
        }
    }
    return node;
}

void SceneBuilder::ReadPose(JsonFields& fields, const Place& at, ObjectNode& node, bool mayNameParent) {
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

// Stores just the id and where it was written: the parent may come later in the file, so
// LinkParents looks it up.
void SceneBuilder::ReadParent(const Json& value, const Place& at, ObjectNode& node, bool mayNameParent) {
    if (!mayNameParent) {
        at.Fail("only a top-level scene object may name its parent; nest it in \"children\" instead");
    }
    std::optional<ReferenceText> reference;
    if (value.is_string()) {
        reference = ParseReference(value.get_ref<const std::string&>());
    }
    // A value that is not a string leaves the reference empty and gets the same message as a
    // malformed one. A reference that also names a type is refused, since a parent is an object.
    if (!reference || !reference->type.empty()) {
        Expected(at, "an object reference \"@id\"", value);
    }
    node.parentId = reference->id;
    node.parentAt = at;
}

void SceneBuilder::ReadComponents(const Json& value, const Place& at, ObjectNode& node) {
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
        if (!type) {
            componentAt.Key("type").Fail("missing required value");
        }
        std::string typeName = ReadString(*type, componentAt.Key("type"));
        // Creating the component while reading reports an unknown type at its own place in the
        // file, before any object is built.
        std::unique_ptr<Component> component = _types.Create(typeName);
        if (!component) {
            componentAt.Key("type").Fail("unknown component type " + Quoted(typeName));
        }
        // The node keeps a pointer to the JSON, which ApplyFields reads again, so the documents
        // must outlive the build. The last member stays null until CreateTree attaches the
        // component.
        node.components.push_back({&json, componentAt, std::move(typeName), std::move(component), nullptr});
    }
}

void SceneBuilder::RegisterId(ObjectNode& node, Scope& scope) {
    if (node.id.empty()) {
        return;
    }
    Place at = node.at.Key("id");
    if (node.id.find('/') != std::string::npos || node.id.front() == '@') {
        at.Fail("an id may not contain \"/\" or begin with \"@\"");
    }
    // When the id is taken, emplace leaves the earlier entry alone, so the message can name where
    // it was first used.
    auto [it, added] = scope.ids.emplace(node.id, &node);
    if (!added) {
        at.Fail("duplicate id " + Quoted(node.id) + " (first used at " + it->second->at.pointer + ")");
    }
}

void SceneBuilder::LinkParents() {
    for (auto& node : _sceneObjects) {
        if (node->parentId.empty()) {
            continue;
        }
        // The scope also holds nested objects, so a parent can be a child inside another top-level
        // object.
        node->parent = _sceneScope.Find(node->parentId);
        if (!node->parent) {
            node->parentAt.Fail("no object with id " + Quoted(node->parentId));
        }
    }
    // Only named parents can close a loop, so every loop passes through one of them. The
    // walk is bounded for loops that do not pass through the object it starts from.
    for (auto& node : _sceneObjects) {
        // If A names B, B names C and C names B, the walk from A circles without meeting A and
        // stops at the bound; the loop is reported when B's turn comes.
        std::size_t steps = 0;
        for (ObjectNode* up = node->parent; up && steps <= _sceneObjects.size() + _sceneScope.ids.size();
             up = Up(*up), ++steps) {
            // Loops must be refused here, because CreateTopLevel follows the same links by
            // recursion and would not end on one.
            if (up == node.get()) {
                node->parentAt.Fail("parent cycle: the object would be its own ancestor");
            }
        }
    }
}

// A top-level object with a named parent is built under it, so the parent goes first.
void SceneBuilder::CreateTopLevel(ObjectNode& node) {
    // Already built, because an object earlier in the file has it among its ancestors.
    if (node.object) {
        return;
    }
    Transform* parent = nullptr;
    if (node.parent) {
        // The parent may be nested, so the whole tree that holds it is built first: for a parent
        // "door" inside "house", that is "house". After that the parent's object is set.
        CreateTopLevel(TopOf(*node.parent));
        parent = &node.parent->object->Transform();
    }
    CreateTree(node, parent, ObjectStage::Building);
}

// Builds an object before its children, since each child needs its parent's transform. Component
// settings are still unwritten when this returns.
void SceneBuilder::CreateTree(ObjectNode& node, Transform* parent, ObjectStage stage) {
    SceneObject& object = _world.NewObject(node.name, parent, stage);
    _created.push_back(&object);
    node.object = &object;
    object.SetActive(node.active);
    object.Transform().SetLocalPosition(node.position);
    object.Transform().SetLocalRotation(node.rotation);
    object.Transform().SetLocalScale(node.scale);
    for (ComponentNode& component : node.components) {
        // Ownership passes to the object; the node keeps a plain pointer through which ApplyFields
        // writes the settings.
        component.component = &object.Attach(std::move(component.owned));
    }
    for (auto& child : node.children) {
        CreateTree(*child, &object.Transform(), stage);
    }
}

// A placed copy's settings resolve among its own ids, what its placement sets among the
// ids around the placement; the set fields are written last, over the template's.
void SceneBuilder::ApplyFields(ObjectNode& node, const Resolver& resolver) const {
    // Only the scope changes for a placed copy; templates and types are looked up as before.
    Resolver inside = resolver;
    if (node.copyScope) {
        inside.scope = node.copyScope.get();
    }
    for (ComponentNode& component : node.components) {
        JsonFields fields(*component.json, component.at, inside);
        // The type was used when the component was created; taking it keeps it from being refused
        // as an unknown key.
        fields.Take("type");
        component.component->Describe(fields);
        fields.RefuseUnknownKeys(component.type);
        RefuseOversizedNavigation(*component.component, component.at);
    }
    for (auto& child : node.children) {
        ApplyFields(*child, inside);
    }
    // These run after the component's own settings, so a field set by the placement wins. Required
    // fields have had their value by then, hence AlreadyGiven.
    for (const ObjectNode::Override& change : node.overrides) {
        ComponentNode& component = node.components[change.component];
        JsonFields fields(*change.json, change.at, {change.scope, resolver.templates, resolver.types},
                          Required::AlreadyGiven);
        component.component->Describe(fields);
        fields.RefuseUnknownKeys(component.type);
        RefuseOversizedNavigation(*component.component, change.at);
    }
}

// Obstacles and agents are refused at the field that makes them larger than the navigation
// can hold (see CheckNavigationFit); an obstacle is measured as its object scales it.
void SceneBuilder::RefuseOversizedNavigation(const Component& component, const Place& at) const {
    std::string problem;
    if (const auto* obstacle = dynamic_cast<const NavObstacle*>(&component)) {
        // The scale includes that of the ancestors, so this works only once the object is in its
        // tree.
        const Vec3 scale = obstacle->Transform().LossyScale();
        const Vec3 size = Scale(obstacle->Size(), scale);
        // A mirrored object has a negative scale: a width of 4 scaled by -2 gives -8 and is
        // measured as 8. Height plays no part.
        if (!CheckNavigationFit(std::abs(size.x), std::abs(size.z), *_navigation, problem)) {
            const bool scaled = scale.x != 1 || scale.z != 1;
            at.Key("size").Fail(
                std::string(scaled ? "the obstacle as its object scales it" : "the obstacle") + " is " +
                problem);
        }
    } else if (const auto* agent = dynamic_cast<const NavAgent*>(&component)) {
        // The check takes full widths, so a radius of 0.5 is measured as 1 both ways.
        const float across = 2 * agent->Radius();
        if (!CheckNavigationFit(across, across, *_navigation, problem)) {
            at.Key("radius").Fail("the agent is " + problem);
        }
    }
}

// Lists an object ahead of its children. One that merely names this object as its parent is not
// among them and appears at its own place in the file.
void SceneBuilder::ListInFileOrder(const ObjectNode& node, std::vector<SceneObject*>& out) {
    out.push_back(node.object);
    for (const auto& child : node.children) {
        ListInFileOrder(*child, out);
    }
}

}  // namespace th::scenefile
