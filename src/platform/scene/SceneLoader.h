#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/SceneSettings.h"

namespace th {

class Engine;
class SceneObject;

// A scene file turned into objects that have not had their creation steps yet.
struct LoadedScene {
    std::vector<SceneObject*> objects;                            // every object in file order
    std::vector<std::pair<std::string, SceneObject*>> templates;  // prototypes, by name
    SceneSettings settings;
};

// Builds a scene from a file. A bad file leaves nothing behind and `error` names the file,
// the JSON path and the problem in one line.
std::optional<LoadedScene> BuildSceneFromFile(Engine& engine, const std::string& path, std::string& error);
// The same from text; `name` stands for the file in messages and `folder` resolves imports.
std::optional<LoadedScene> BuildSceneFromText(Engine& engine, std::string_view json, const std::string& name,
                                              const std::string& folder, std::string& error);

}  // namespace th
