#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/SceneSettings.h"

namespace th {

class World;
class SceneObject;

// A scene file turned into objects that have not had their creation steps yet.
struct LoadedScene {
    std::vector<SceneObject*> objects;                            // every object in file order
    std::vector<std::pair<std::string, SceneObject*>> templates;  // prototypes, by name
    SceneSettings settings;
};

// Builds a scene from a file. A bad file leaves nothing behind and `error` names the file,
// the JSON path and the problem in one line.
//
// Besides objects written out in full, a file may place a copy of a template, its own or an
// imported one:
//   { "id": "hero", "template": "hero", "position": [0, 0, 0.5],
//     "set": { "PlayerController": { "_joystick": "@joystick/Joystick" } } }
// The copy is the template's whole tree with ids of its own, so references inside the template
// point into this copy. The placement's "id", "name", "position", "rotation", "scale", "active"
// and "parent" stand in for the root's; "set" changes fields of components on the copy's root
// (one of each named type), with references and template names resolved where the placement
// stands. A placement adds no "components" or "children", and no template may be placed inside
// itself. The copy is created in file order like any object: the scene comes out as if the
// tree were written out there.
std::optional<LoadedScene> BuildSceneFromFile(World& world, const std::string& path, std::string& error);
// The same from text; `name` stands for the file in messages and `folder` resolves imports.
std::optional<LoadedScene> BuildSceneFromText(World& world, std::string_view json, const std::string& name,
                                              const std::string& folder, std::string& error);

}  // namespace th
