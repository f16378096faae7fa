#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "game/flow/GameController.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "support/TestEngine.h"

namespace th {

// Scenes for the base's tests, on the shared base and character templates. Scene settings are
// JSON text; positions are "[x, y, z]".

inline std::string BaseScene(const std::vector<std::string>& objects) {
    std::string json = R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/base.json"],
                           "physics": {"queriesHitTriggers": false},
                           "navigation": {"boundsMin": [-31, -2, -31], "boundsMax": [31, 8, 31]},
                           "objects": [)";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        json += (i ? ", " : "") + objects[i];
    }
    return json + "]}";
}

// Walkable ground, 60 by 60, its top at y = 0.
inline std::string Ground() {
    return R"({"name": "Ground", "position": [0, -0.5, 0],
               "components": [{"type": "BoxCollider", "size": [60, 1, 60], "navigation": "walkable"}]})";
}

// A wall across the whole ground along z = 0, open only where a fort placed at (0, 0, 5) has
// its gateway (x from -2 to 2).
inline std::string WallsBesideTheGateway() {
    return R"({"name": "WallWest", "position": [-17, 1.5, 0],
               "components": [{"type": "BoxCollider", "size": [28.8, 3, 1], "navigation": "obstacle"}]},
              {"name": "WallEast", "position": [17, 1.5, 0],
               "components": [{"type": "BoxCollider", "size": [28.8, 3, 1], "navigation": "obstacle"}]})";
}

// The game controller "Game"; `settings` are extra members of its component.
inline std::string Controller(const std::string& settings = "") {
    return R"({"id": "game", "name": "Game", "components": [{"type": "GameController")" +
           (settings.empty() ? "" : ", " + settings) + "}]}";
}

// A copy of a template; `set` is the placement's "set" object, e.g. {"Building": {...}}.
inline std::string Placed(const std::string& id, const std::string& templateName, const std::string& position,
                          const std::string& set = "{}") {
    return R"({"id": ")" + id + R"(", "template": ")" + templateName + R"(", "position": )" + position +
           R"(, "set": )" + set + "}";
}

// A popup panel "HutPopup", hidden at the start.
inline std::string HutPopup() {
    return R"({"id": "hutPopup", "name": "HutPopup", "active": false, "components": [{"type": "Popup"}]})";
}

// A building "Hut" at the origin with exactly three level models ("Model0" to "Model2"), a zone
// of 4 by 4, build and destroy effects, a flag switched off while destroyed and the popup
// "HutPopup"; `settings` are extra members of its Building.
inline std::string Hut(const std::string& settings = "") {
    std::string json = R"({"id": "hut", "name": "Hut", "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]},
        {"type": "HP"},
        {"type": "Building", "_popup": "@hutPopup/Popup", "_buildFX": "@hutBuild/ParticleEffect",
         "_destroyFX": "@hutSmoke/ParticleEffect", "_destroyedOnOffObjects": ["@hutFlag"],
         "_levelFormModels": ["@model0", "@model1", "@model2"], "_resPrefab": "wood_piece",
         "_hp": "@hut/HP", "_maxHp": 50)";
    if (!settings.empty()) {
        json += ", " + settings;
    }
    return json + R"(}],
      "children": [
        {"id": "model0", "name": "Model0"}, {"id": "model1", "name": "Model1"}, {"id": "model2", "name": "Model2"},
        {"id": "hutFlag", "name": "Flag"},
        {"id": "hutBuild", "name": "BuildFx", "components": [{"type": "ParticleEffect", "duration": 1}]},
        {"id": "hutSmoke", "name": "DestroyFx", "components": [{"type": "ParticleEffect", "duration": 0}]}]})";
}

inline std::string Hero(const std::string& position) {
    return Placed("hero", "hero", position);
}

// Characters are put in place by hand: without its agent the crowd no longer moves it, and the
// trigger volumes see it where it was put at the next physics step.
inline void PutAt(SceneObject& character, Vec3 position) {
    if (NavAgent* agent = character.GetComponent<NavAgent>()) {
        agent->SetAgentEnabled(false);
    }
    character.Transform().SetPosition(position);
}

// The child of that name right below `parent`.
inline SceneObject& Child(SceneObject& parent, const std::string& name) {
    for (const th::Transform* child : parent.Transform().Children()) {
        if (child->Object().Name() == name) {
            return child->Object();
        }
    }
    throw std::runtime_error(parent.Name() + " has no child named " + name);
}

inline GameController& Game(TestEngine& t) {
    return t.Get<GameController>("Game");
}

// Steps frames until `done` holds, at most `seconds`; false if it never did.
template <class Condition>
bool StepUntil(TestEngine& t, float seconds, Condition done, float frameTime = 1.0f / 60.0f) {
    for (float elapsed = 0; elapsed < seconds; elapsed += frameTime) {
        if (done()) {
            return true;
        }
        t.Step(1, frameTime);
    }
    return done();
}

// Loads a scene file of tests/game/base/fixtures.
inline void LoadFixture(TestEngine& t, const std::string& file) {
    std::string error;
    if (!t.engine.LoadScene(TH_SOURCE_DIR "/tests/game/base/fixtures/" + file, error)) {
        throw std::runtime_error(error);
    }
}

}  // namespace th
