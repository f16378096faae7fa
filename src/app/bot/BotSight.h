#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRegistry.h"

namespace th {

class Button;
class Engine;

struct SeenBuilding {
    std::string name;
    int level = 0;
    float hp = 0;
    float maxHp = 0;
    bool destroyed = false;
    int woodMissing = 0;  // wood still wanted for the next level, or for the renovation
    bool located = false;
    Vec3 position;
};

struct SeenRaider {
    Vec3 position;
    bool heavy = false;  // strikes everything around it
};

// What the bot sees of the game in one look: what a player reads off the screen, taken from
// the engine alone (object names and positions, colliders, buttons) and from the game's state
// report, never from a game class. Button pointers hold for the frame the look was taken in.
struct BotSight {
    // The hero; an invalid id when the scene has none.
    ObjectId hero;
    Vec3 heroPosition;
    float heroHp = 0;
    bool heroDead = false;

    // The game's report.
    bool started = false;
    bool fight = false;
    int wave = 0;
    int wood = 0;
    int totalMoney = 0;
    float timeScale = 1;
    std::vector<std::string> openPopups;
    std::vector<SeenBuilding> buildings;
    std::string mainGate;  // empty while the fort has none

    // The world.
    std::vector<Vec3> trees;                               // standing
    std::vector<Vec3> pickups;                             // lying within reach and ready to be taken
    std::vector<SeenRaider> raiders;                       // alive
    std::vector<std::pair<std::string, Button*>> buttons;  // shown and interactable

    bool IsOpen(std::string_view popup) const;
    Button* FindButton(std::string_view name) const;
    const SeenBuilding* FindBuilding(std::string_view name) const;
};

BotSight LookAround(Engine& engine);

}  // namespace th
