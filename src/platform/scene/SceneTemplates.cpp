// Templates and their placements: each placement reads its template's tree again as a copy with
// ids of its own, and takes the placement's id, pose and "set" fields over the root's.
#include <algorithm>

#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

// Every template is known before any object is read, so that objects can place them.
void SceneBuilder::IndexTemplates(const Document& document) {
    const Json* templates = Member(document.json, "templates");
    if (!templates) {
        return;
    }
    Place at = document.Root().Key("templates");
    if (!templates->is_object()) {
        Expected(at, "an object of named templates", *templates);
    }
    for (const auto& [name, tree] : templates->items()) {
        auto [it, added] = _templateSources.emplace(name, TemplateSource{&tree, at.Key(name), &document});
        if (!added) {
            at.Key(name).Fail("template " + Quoted(name) + " is already defined in " +
                              it->second.document->file);
        }
    }
}

void SceneBuilder::ReadTemplates(const Document& document) {
    const Json* templates = Member(document.json, "templates");
    if (!templates) {
        return;
    }
    for (const auto& [name, tree] : templates->items()) {
        auto scope = TemplateScope(document);
        _placing.push_back(name);
        auto root = ReadObject(tree, document.Root().Key("templates").Key(name), nullptr, *scope, false, 0);
        _placing.pop_back();
        _templates.push_back({name, std::move(scope), std::move(root)});
    }
}

// Templates shared through imports see only their own ids; the scene's own ones may also
// refer to the scene's objects.
std::unique_ptr<Scope> SceneBuilder::TemplateScope(const Document& document) {
    auto scope = std::make_unique<Scope>();
    scope->outer = document.isScene ? &_sceneScope : nullptr;
    return scope;
}

// A placed template is read as its template's tree, a copy with ids of its own, and then
// takes the placement's id, name, activity, pose and parent in place of the root's.
std::unique_ptr<ObjectNode> SceneBuilder::ReadPlacement(const Json& json, const Place& at,
                                                        ObjectNode* container, Scope& scope,
                                                        bool mayNameParent, int depth) {
    JsonFields fields(json, at, {});
    std::string templateName = ReadString(*fields.Take("template"), at.Key("template"));
    const TemplateSource& source = SourceToPlace(templateName, at.Key("template"));
    for (std::string_view key : {"components", "children"}) {
        if (Member(json, key)) {
            at.Key(key).Fail("a template placement takes no \"" + std::string(key) +
                             "\"; change the copy's root through \"set\"");
        }
    }
    auto copyScope = TemplateScope(*source.document);
    _placing.push_back(templateName);
    auto node = ReadObject(*source.tree, source.at, container, *copyScope, false, depth);
    _placing.pop_back();
    if (node->copyScope) {
        node->placementScopes.push_back(std::move(copyScope));
    } else {
        node->copyScope = std::move(copyScope);
    }
    node->at = at;
    node->id.clear();
    fields("id", node->id);
    // As for any object, a name the template leaves out comes from the id.
    if (!Member(*source.tree, "name") && !node->id.empty()) {
        node->name = node->id;
    }
    fields("name", node->name);
    ReadPose(fields, at, *node, mayNameParent);
    if (const Json* set = fields.Take("set")) {
        ReadOverrides(*set, at.Key("set"), templateName, scope, *node);
    }
    fields.RefuseUnknownKeys("a template placement");
    RegisterId(*node, scope);
    return node;
}

const SceneBuilder::TemplateSource& SceneBuilder::SourceToPlace(const std::string& name,
                                                                const Place& at) const {
    auto it = _templateSources.find(name);
    if (it == _templateSources.end()) {
        at.Fail("no template named " + Quoted(name));
    }
    if (auto first = std::find(_placing.begin(), _placing.end(), name); first != _placing.end()) {
        std::string chain;
        for (auto step = first; step != _placing.end(); ++step) {
            chain += *step + " -> ";
        }
        at.Fail("template " + Quoted(name) + " is placed inside itself: " + chain + name);
    }
    return it->second;
}

void SceneBuilder::ReadOverrides(const Json& set, const Place& at, const std::string& templateName,
                                 const Scope& standsIn, ObjectNode& node) {
    if (!set.is_object()) {
        Expected(at, "an object of component types", set);
    }
    for (const auto& [type, values] : set.items()) {
        Place typeAt = at.Key(type);
        if (!values.is_object()) {
            Expected(typeAt, "an object of fields", values);
        }
        node.overrides.push_back(
            {&values, typeAt, RootComponentOfType(node, type, typeAt, templateName), &standsIn});
    }
}

std::size_t SceneBuilder::RootComponentOfType(const ObjectNode& node, const std::string& type,
                                              const Place& at, const std::string& templateName) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        if (node.components[i].type != type) {
            continue;
        }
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

}  // namespace th::scenefile
