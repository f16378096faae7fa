#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {

class SceneObject;

// Everything that can be aimed at and hurt: characters, buildings, gates and trees. Attackers
// hold these as Ref<IDamageTaker> and never learn what they hit.
class IDamageTaker {
public:
    virtual ~IDamageTaker() = default;

    // Callers never learn the outcome; a taker that cannot be hurt now ignores the call.
    virtual void TakeDamage(float damage) = 0;
    // True on the raiders' side (trees answer true as well), false on the defenders' side.
    virtual bool IsEnemy() const = 0;
    // True while the taker must not be chosen as a target.
    virtual bool IsDeath() const = 0;
    virtual Vec3 GetPosition() const = 0;
};

// The side rule: an attacker strikes only living takers of the other side. The hero and the
// soldiers (not enemies) thus strike raiders and trees alike; raiders never strike trees.
inline bool IsStrikeable(const IDamageTaker& taker, bool attackerIsEnemy) {
    return taker.IsEnemy() != attackerIsEnemy && !taker.IsDeath();
}

// The taker on the object itself (not its children), as a handle that reads empty once the
// object is removed; empty when the object has none.
Ref<IDamageTaker> DamageTakerOn(SceneObject& object);

}  // namespace th
