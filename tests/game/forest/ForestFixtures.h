#pragma once

#include <string>
#include <vector>

#include "game/combat/CombatFixtures.h"
#include "support/TestEngine.h"

namespace th {

// A scene over the flat floor with the shipped character and forest templates, as the game's
// scenes import them, so the tests run the templates the game ships.
inline std::string ForestScene(const std::vector<std::string>& objects, const std::string& templates = "") {
    std::string json = R"({"import": [")" + std::string(TH_SOURCE_DIR) +
                       R"(/assets/templates/characters.json", ")" + std::string(TH_SOURCE_DIR) +
                       R"(/assets/templates/forest.json"], "objects": [)" + Floor();
    for (const std::string& object : objects) {
        json += ", " + object;
    }
    return json + R"(], "templates": {)" + templates + "}}";
}

// A placed copy of the template `templateName`; `set` is the placement's "set" object, if any.
inline std::string PlacedCopy(const std::string& templateName, const std::string& name,
                          const std::string& position, const std::string& set = "") {
    return R"({"template": ")" + templateName + R"(", "name": ")" + name + R"(", "position": )" + position +
           (set.empty() ? "" : R"(, "set": )" + set) + "}";
}

// The shipped tree; `settings` are members of its Tree's "set", e.g. R"("_minSize": 4)".
inline std::string PlacedTree(const std::string& name, const std::string& position,
                              const std::string& settings = "") {
    return PlacedCopy("tree", name, position, settings.empty() ? "" : R"({"Tree": {)" + settings + "}}");
}

// The shipped hero, steered by the joystick "stick" (keyboard axes steer it too).
inline std::string PlacedHero(const std::string& position) {
    return PlacedCopy("hero", "Hero", position, R"({"PlayerController": {"_joystick": "@stick/Joystick"}})") +
           R"(, {"name": "Ui", "components": [{"type": "Canvas"}],
                 "children": [{"id": "stick", "name": "Stick", "components": [{"type": "Joystick"}]}]})";
}

// The game flow controller with the stored progress, which the pickups credit.
inline std::string Controller() {
    return R"({"id": "flow", "name": "Flow", "components": [
                 {"type": "GameVariables"}, {"type": "GameController", "_gameVariables": "@flow/GameVariables"}]})";
}

}  // namespace th
