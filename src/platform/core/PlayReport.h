#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRegistry.h"

namespace th {

// The play-through as the game tells it to whoever plays it from outside the game's classes
// (the autoplay bot): a fixed schema that the game's reporting hook fills, so that a reader
// needs no game class and, holding the ids of the objects it cares about, compares ids rather
// than names. The state dump's Report says the same and more for people and tools to read; this
// one is read many times a second, so it is plain data, and a reader that keeps one report and
// has it filled again and again allocates nothing once its lists have grown.
//
// Objects are named by their ids (invalid where there is none); the names are views into the
// objects themselves and, like the ids' objects, hold until the scene changes.
struct PlayReport {
    struct Building {
        ObjectId object;
        std::string_view name;
        ObjectId popup;  // the building's own popup, if it has one
        int level = 0;
        float hp = 0;
        float maxHp = 0;
        bool destroyed = false;
        int woodMissing = 0;   // wood still wanted for the next level, or for the renovation
        bool located = false;  // its object is live and active in the scene
        Vec3 position;         // where it stands, while located
    };
    struct Popup {
        ObjectId object;
        std::string_view name;
    };

    bool started = false;
    bool fight = false;
    int wave = 0;
    int wood = 0;
    int totalMoney = 0;
    float timeScale = 1;
    std::vector<Popup> openPopups;
    std::vector<Building> buildings;  // in the order the scene made them
    ObjectId mainGate;                // the fort's main gate building, while the fort has one
    ObjectId barrack;
    ObjectId fort;
    ObjectId shop;
    ObjectId hero;  // the player's character, while it is active
    float heroHp = 0;
    bool heroDead = false;

    // Back to a report of nothing, keeping the lists' room.
    void Clear() {
        std::vector<Popup> popups = std::move(openPopups);
        std::vector<Building> seen = std::move(buildings);
        *this = PlayReport{};
        popups.clear();
        seen.clear();
        openPopups = std::move(popups);
        buildings = std::move(seen);
    }
};

}  // namespace th
