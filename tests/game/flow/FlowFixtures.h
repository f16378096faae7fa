#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/base/Barrack.h"
#include "game/base/EnemyCave.h"
#include "game/combat/EnemyController.h"
#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/core/FrameClock.h"
#include "support/TestEngine.h"

namespace th {

constexpr float kFlowFrame = 1.0f / 64;  // exact in binary, so timers land on whole frames

// What a play-through scene holds besides the hero and the controller.
struct FlowScene {
    float nextWaveTime = 60;
    int fortLevel = 1;      // 0: no main gate
    bool withUi = true;     // the interface controller, its popups, the fade and the overlay
    bool withStats = true;  // the analytics module
    std::string extraObjects;
    std::string tutorSettings;

    FlowScene& WaveTime(float seconds) {
        nextWaveTime = seconds;
        return *this;
    }
    FlowScene& FortLevel(int level) {
        fortLevel = level;
        return *this;
    }
    FlowScene& WithoutUi() {
        withUi = false;
        return *this;
    }
    FlowScene& WithoutStats() {
        withStats = false;
        return *this;
    }
    // More objects, each written ", {...}".
    FlowScene& With(std::string objects) {
        extraObjects += objects;
        return *this;
    }
    // Settings of the tutorial, written ", "_field": value...".
    FlowScene& Tutor(std::string settings) {
        tutorSettings = std::move(settings);
        return *this;
    }
};

// A whole play-through on a walkable floor: the hero and the armies from the shared character
// templates; a cave, a barrack (level 1, two soldiers), a fort with two gates and a shop; the
// progress holder, the analytics module, the camera rig, the tutorial and the interface.
inline std::string FlowSceneJson(const FlowScene& scene = FlowScene()) {
    std::string ui;
    std::string uiRef;
    if (scene.withUi) {
        ui = R"(,
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "start", "name": "StartPopup", "components": [{"type": "Image"}, {"type": "Animator", "rig": "none"},
        {"type": "Popup", "closeDelay": 0.25, "animators": ["@start/Animator"]}]},
      {"id": "win", "name": "WinPopup", "active": false, "components": [{"type": "Popup", "closeDelay": 0.25}]},
      {"id": "youDie", "name": "YouDiePopup", "active": false, "components": [{"type": "Popup"}]},
      {"id": "armyDie", "name": "ArmyDiePopup", "active": false, "components": [{"type": "Popup"}]},
      {"id": "banner", "name": "WaveBanner", "active": false,
       "components": [{"type": "Popup"}, {"type": "StartWavePopup", "_closeDelay": 2}]},
      {"id": "overlay", "name": "Overlay", "active": false},
      {"id": "fade", "name": "Fade", "components": [{"type": "Image", "color": [0, 0, 0, 1]},
        {"type": "Faid", "isOn": true, "image": "@fade/Image"}]}]},
    {"id": "ui", "name": "UI", "components": [{"type": "UIController", "startPopup": "@start/Popup",
      "winPopup": "@win/Popup", "youDiePopup": "@youDie/Popup", "armyDiePopup": "@armyDie/Popup",
      "startWavePopup": "@banner/Popup", "faid": "@fade/Faid", "overlay": "@overlay"}]})";
        uiRef = R"(, "_uiController": "@ui/UIController")";
    }
    std::string stats;
    std::string statsRef;
    if (scene.withStats) {
        stats = R"(,
    {"id": "stats", "name": "Stats", "components": [{"type": "StatModule"}]})";
        statsRef = R"(, "_statModule": "@stats/StatModule")";
    }
    return R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"],
  "objects": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [80, 1, 80], "navigation": "walkable"}]},
    {"id": "progress", "name": "Progress", "components": [{"type": "GameVariables"}]},
    {"id": "hero", "template": "hero", "position": [0, 0, 0]},
    {"id": "rig", "name": "CameraRig", "position": [0, 0, 5], "components": [{"type": "CameraMover", "_speed": 2}]},
    {"id": "cave", "name": "Cave", "position": [0, 0, -25], "components": [{"type": "EnemyCave",
      "_spawnPoint": "@caveDoor", "_enemyPrefabLevel1": "raider_basic", "_enemyPrefabLevel2": "raider_armed",
      "_enemyPrefabLevel3": "raider_heavy"}],
     "children": [{"id": "caveDoor", "name": "CaveDoor", "position": [0, 0, 2]}]},
    {"id": "barrack", "name": "Barrack", "position": [10, 0, 5], "components": [
      {"type": "HP"}, {"type": "Building", "_startLevel": 1, "_hp": "@barrack/HP"},
      {"type": "Barrack", "_building": "@barrack/Building", "_spawnPoint": "@barrackDoor", "_allyPrefab": "soldier",
       "_startAllyesCount": 1, "_levelBonusAllyesCount": 1, "_defensePositions": ["@post"]}],
     "children": [{"id": "barrackDoor", "name": "BarrackDoor", "position": [0, 0, -2]},
                  {"id": "post", "name": "Post", "position": [-10, 0, -10]}]},
    {"id": "fort", "name": "Fort", "position": [0, 0, -8], "components": [
      {"type": "HP"}, {"type": "Building", "_startLevel": )" +
           std::to_string(scene.fortLevel) + R"(, "_hp": "@fort/HP"},
      {"type": "Fort", "_building": "@fort/Building", "_allGates": ["@gate1/MainGate", "@gate2/MainGate"]}],
     "children": [
      {"id": "gate1", "name": "Gate1", "position": [0, 0, -2], "components": [
        {"type": "HP"}, {"type": "Building", "_startLevel": 1, "_hp": "@gate1/HP"},
        {"type": "MainGate", "_gateBuilding": "@gate1/Building"}]},
      {"id": "gate2", "name": "Gate2", "position": [3, 0, -2], "components": [
        {"type": "HP"}, {"type": "Building", "_startLevel": 1, "_hp": "@gate2/HP"},
        {"type": "MainGate", "_gateBuilding": "@gate2/Building"}]}]},
    {"id": "shop", "name": "Shop", "position": [-10, 0, 5], "components": [
      {"type": "HP"}, {"type": "Building", "_startLevel": 1, "_hp": "@shop/HP"},
      {"type": "Shop", "_building": "@shop/Building"}]},
    {"id": "tutor", "name": "Tutor", "active": false, "components": [{"type": "TutorModule")" +
           scene.tutorSettings + R"(}]})" + stats + ui + scene.extraObjects + R"(,
    {"id": "controller", "name": "Controller", "components": [{"type": "GameController",
      "_camerMover": "@rig/CameraMover", "_nextWaveTime": )" +
           std::to_string(scene.nextWaveTime) + R"(, "_enemyCave": "@cave/EnemyCave", "_fort": "@fort/Fort",
      "_barrack": "@barrack/Barrack", "_shop": "@shop/Shop", "_player": "@hero/PlayerController",
      "_gameVariables": "@progress/GameVariables", "_tutorModule": "@tutor/TutorModule")" +
           statsRef + uiRef + R"(}]}]})";
}

// One play-through world per test or table row, stepped in frames of kFlowFrame.
class FlowWorld {
public:
    // Loaded over a store that holds `stored`.
    explicit FlowWorld(const FlowScene& scene = FlowScene(), const std::map<std::string, int>& stored = {}) {
        for (const auto& [key, value] : stored) {
            t.Prefs().SetInt(key, value);
        }
        t.Load(FlowSceneJson(scene));
    }

    GameController& controller() { return *GameController::instance; }
    Popup& popup(const std::string& name) { return t.Get<Popup>(name); }
    std::shared_ptr<EnemyList> raiders() { return t.Get<EnemyCave>("Cave").GetAllEnemys(); }
    std::shared_ptr<AllyList> soldiers() { return t.Get<Barrack>("Barrack").GetAllAllyes(); }

    void Step(int frames = 1) { t.Step(frames, kFlowFrame); }
    void StepSeconds(float seconds) { t.StepSeconds(seconds, kFlowFrame); }

    // The first frame (the start popup opens), then the player presses start.
    void Start() {
        Step();
        controller().GameStart();
    }

    // Launches a wave at once, lets its raiders come (and stand up: hit points are set on their
    // first frame) and kills them all; the wave ends in the frame after.
    void WinWave() {
        controller().WaveStart();
        StepSeconds(1);
        Step();
        for (const Ref<EnemyController>& raider : *raiders()) {
            raider->TakeDamage(1e6f);
        }
        Step();
    }

    TestEngine t;
};

}  // namespace th
