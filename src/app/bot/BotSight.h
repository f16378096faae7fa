#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/PlayReport.h"

namespace th {

class Collider;
class Component;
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

    // The first collider of each tree and raider seen so far, by the index of its object's id.
    struct KnownCollider {
        ObjectId object;
        const Component* component = nullptr;  // the collider as one of the object's components
        const std::type_info* type = nullptr;  // its most derived type
        const Collider* collider = nullptr;
    };
    std::vector<KnownCollider> firstColliders;

    bool IsOpen(ObjectId popup) const;
    // By the popup's name, for tools and tests that know the level's names.
    bool IsOpen(std::string_view popupName) const;
    const SeenBuilding* FindBuilding(ObjectId building) const;
};

// Takes a new look into `sight`.
void LookAround(Engine& engine, BotSight& sight);
BotSight LookAround(Engine& engine);

}  // namespace th
