#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class IDamageTaker;

// One thrown stone: it homes on its target along a high arc for a fixed time, then hits it (it
// cannot miss), leaves a short-lived effect and removes itself. A target removed meanwhile
// ends the flight without a hit.
class StoneBullet final : public Component {
public:
    // Lets go of the hand (keeping the world pose) and starts the flight; its first pass runs
    // now, so a zero flight time hits within this call.
    void MoveToTarget(Ref<IDamageTaker> target, float damage);

    void Describe(Fields& f) override;

private:
    Sequence Flight(Ref<IDamageTaker> target, float damage);
    void LeaveHitFx();

    float _moveDuration = 1;
    Template _hitFx;
};

}  // namespace th
