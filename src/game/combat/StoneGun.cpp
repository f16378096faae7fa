/*
 * Puts a stone in the hand and later sends it at a target; `_bullet` links the two steps, set by
 * the spawn and cleared by every throw, as a stone in flight removes itself.
 */
#include "game/combat/StoneGun.h"

#include "game/combat/IDamageTaker.h"
#include "game/combat/StoneBullet.h"
#include "platform/audio/SoundService.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"

namespace th {

void StoneGun::Describe(Fields& f) {
    f("_spawnBulletSlot", _spawnBulletSlot, FieldFlag::Required);
    f("_bulletPrefab", _bulletPrefab, FieldFlag::Required);
}

// A template without a stone would leave lifeless copies in the hand; say so once, early.
void StoneGun::OnCreate() {
    _throwSound = Sound().Find("stone_throw");
    SceneObject* prototype = _bulletPrefab.Prototype();
    if (prototype && !prototype->GetComponent<StoneBullet>()) {
        Log().Warn("StoneGun on " + Object().Name() + ": template " + _bulletPrefab.Name() +
                   " has no StoneBullet; no stones will be thrown");
    }
}

void StoneGun::SpawnBullet() {
    if (!_spawnBulletSlot) {
        return;
    }
    SceneObject* stone = Instantiate(_bulletPrefab, *_spawnBulletSlot);
    // Null too for a copy without a StoneBullet, which then stays on the slot: only the object
    // behind `_bullet` is ever destroyed here.
    _bullet = stone ? stone->GetComponent<StoneBullet>() : nullptr;
}

void StoneGun::ThrowToTarget(Ref<IDamageTaker> target, float damage) {
    if (!target) {
        if (_bullet) {
            Destroy(_bullet->Object());
        }
        _bullet = nullptr;
        return;
    }
    if (!_bullet) {
        SpawnBullet();
    }
    if (_bullet) {
        // The sound comes first: with a zero flight time MoveToTarget destroys the stone within
        // the call.
        Sound().Play(_throwSound, _bullet->Transform().Position());
        _bullet->MoveToTarget(target, damage);
    }
    _bullet = nullptr;
}

}  // namespace th
