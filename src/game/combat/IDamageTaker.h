#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/ColliderOwner.h"

namespace th {

class Collider;
class SceneObject;

// The query layers of the two sides' colliders; no other owner of colliders uses them.
constexpr int kRaidersLayer = 1;
constexpr int kDefendersLayer = 2;

// Everything that can be aimed at and hurt: characters, buildings, gates and trees. Attackers
// hold these as Ref<IDamageTaker> and never learn what they hit.
//
// A taker owns the colliders on its object: they are filed under its side's layer with the
// taker beside them, so a strike searches only the side it may hit and reads the taker of each
// collider it finds straight off it. That needs the side to stay what it was at creation, as it
// does for every taker.
class IDamageTaker : public ColliderOwner {
public:
    virtual ~IDamageTaker() = default;

    // Callers never learn the outcome; a taker that cannot be hurt now ignores the call.
    virtual void TakeDamage(float damage) = 0;
    // True on the raiders' side (trees answer true as well), false on the defenders' side.
    virtual bool IsEnemy() const = 0;
    // True while the taker must not be chosen as a target. A taker whose answer turns from true
    // to false calls NoteTakerRising.
    virtual bool IsDeath() const = 0;
    virtual Vec3 GetPosition() const = 0;

    int QueryLayer() const final { return IsEnemy() ? kRaidersLayer : kDefendersLayer; }
};

// The side rule: an attacker strikes only living takers of the other side. The hero and the
// soldiers (not enemies) thus strike raiders and trees alike; raiders never strike trees.
inline bool IsStrikeable(const IDamageTaker& taker, bool attackerIsEnemy) {
    return taker.IsEnemy() != attackerIsEnemy && !taker.IsDeath();
}

// Counts the takers that came back from the dead (a soldier resurrected, a building rebuilt, a
// tree regrown), so that the target lists know when a dead entry may be living again. The count
// is kept for the whole program rather than per world: a rising in another world only costs a
// list one walk from the top.
void NoteTakerRising();
std::uint64_t TakerRisings();

// The taker on the object itself (not its children), as a handle that reads empty once the
// object is removed; empty when the object has none.
Ref<IDamageTaker> DamageTakerOn(SceneObject& object);
// The same for the object of a registered collider, without a search: the taker the collider
// took as its owner.
Ref<IDamageTaker> DamageTakerOf(const Collider& collider);

}  // namespace th
