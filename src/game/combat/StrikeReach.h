#pragma once

#include <vector>

#include "game/combat/IDamageTaker.h"
#include "platform/core/Math.h"

namespace th {

class Collider;
class PhysicsWorld;

// The melee reach query every attacker uses: the colliders overlapping a sphere, in the order
// the physics world returns them, each one's own object's taker kept when the side rule allows.
// Duplicates stay: a taker with two colliders in reach is listed, and later hit, twice. Only the
// colliders of the side the attacker may hit are searched; the others could only fail the rule.
class StrikeReach {
public:
    // Every taker in reach, or with `firstOnly` just the first: an attacker that hits only its
    // current target needs to know no more than whether anyone is in reach, and its list then
    // stays one long.
    void Find(const PhysicsWorld& physics, Vec3 center, float radius, bool attackerIsEnemy,
              std::vector<Ref<IDamageTaker>>& targets, bool firstOnly = false);
};

}  // namespace th
