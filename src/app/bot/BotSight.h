#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/PlayReport.h"

namespace th {

class Engine;

using SeenBuilding = PlayReport::Building;

struct SeenRaider {
    Vec3 position;
    bool heavy = false;  // strikes everything around it
};

// What the bot sees of the game in one look: what a player reads off the screen, taken from the
// game's typed report of the play-through and from the engine alone (object names and
// positions, colliders), never from a game class. Its own lists keep their room from one look
// to the next.
struct BotSight : PlayReport {
    Vec3 heroPosition;
    std::vector<Vec3> trees;          // standing
    std::vector<Vec3> pickups;        // lying within reach and ready to be taken
    std::vector<SeenRaider> raiders;  // alive

    bool IsOpen(ObjectId popup) const;
    // By the popup's name, for tools and tests that know the level's names.
    bool IsOpen(std::string_view popupName) const;
    const SeenBuilding* FindBuilding(ObjectId building) const;
};

// Takes a new look into `sight`.
void LookAround(Engine& engine, BotSight& sight);
BotSight LookAround(Engine& engine);

}  // namespace th
