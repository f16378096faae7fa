#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace th {

// Scene pieces the benchmarks share, as scene-file JSON.

inline std::string Vec(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// A walkable floor `size` across, its top at y = 0, centred on the origin.
inline std::string Floor(float size) {
    return R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [)" +
           std::to_string(size) + ", 1, " + std::to_string(size) + R"(], "navigation": "walkable"}]})";
}

// Where a benchmark lays a piece of wood or gold (the game's Pickup component is what the scene
// makes of it). Wood lies as small boxes and gold as coins: resting bodies, each with its
// collection zone.
struct PlacedPickup {
    Vec3 position;
    float yaw = 0;  // degrees
    bool wood = false;

    static constexpr Vec3 kWoodSize{0.6f, 0.3f, 0.3f};
    static constexpr float kGoldRadius = 0.2f;
    static constexpr float kMass = 0.5f;
    static constexpr float kZoneRadius = 1.2f;
};

// `count` pickups lying on the ground within `half` of the origin, placed from `seed`; none
// where `keepOut` says.
inline std::vector<PlacedPickup> PickupsLying(int count, float half, unsigned seed,
                                              const std::function<bool(Vec3)>& keepOut = {}) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> across(-half, half);
    std::uniform_real_distribution<float> turn(0, 360);
    std::vector<PlacedPickup> pickups;
    for (int i = 0; i < count; ++i) {
        PlacedPickup p;
        do {
            p.position = {across(random), 0, across(random)};
        } while (keepOut && keepOut(p.position));
        p.yaw = turn(random);
        p.wood = i % 2 == 0;
        p.position.y = p.wood ? PlacedPickup::kWoodSize.y * 0.5f : PlacedPickup::kGoldRadius;
        pickups.push_back(p);
    }
    return pickups;
}

inline std::string PickupObject(const PlacedPickup& p, bool withZone) {
    const std::string solid =
        p.wood ? R"({"type": "BoxCollider", "size": )" + Vec(PlacedPickup::kWoodSize) + "}"
               : R"({"type": "SphereCollider", "radius": )" + std::to_string(PlacedPickup::kGoldRadius) + "}";
    const std::string zone = R"(, {"type": "SphereCollider", "isTrigger": true, "radius": )" +
                             std::to_string(PlacedPickup::kZoneRadius) + "}";
    return R"({"name": ")" + std::string(p.wood ? "Wood" : "Gold") + R"(", "position": )" + Vec(p.position) +
           R"(, "rotation": [0, )" + std::to_string(p.yaw) + R"(, 0], "components": [)" + solid +
           (withZone ? zone : "") + R"(, {"type": "RigidBody", "mass": )" +
           std::to_string(PlacedPickup::kMass) + "}]}";
}

}  // namespace th
