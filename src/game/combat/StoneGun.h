#pragma once

#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class IDamageTaker;
class StoneBullet;

// A soldier's throwing hand: a stone appears in it when the wind-up starts and leaves it at
// the target when the wind-up ends.
class StoneGun final : public Component {
public:
    // A new stone in the hand. One already held stays on the slot, no longer referenced.
    void SpawnBullet();
    // Throws the held stone (making one first if the hand is empty). With no target there is
    // nothing to aim at: the stone in the hand is dropped.
    void ThrowToTarget(Ref<IDamageTaker> target, float damage);

    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    Ref<th::Transform> _spawnBulletSlot;
    Template _bulletPrefab;
    Ref<StoneBullet> _bullet;
    SoundId _throwSound = kNoSound;
};

}  // namespace th
