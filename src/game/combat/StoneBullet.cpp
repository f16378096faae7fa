#include "game/combat/StoneBullet.h"

#include "game/combat/IDamageTaker.h"
#include "game/forest/DestroyInTime.h"
#include "platform/core/Fields.h"
#include "platform/core/FlightArc.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"

namespace th {

namespace {
constexpr float kHitFxLifeTime = 2;
}  // namespace

void StoneBullet::Describe(Fields& f) {
    f("_moveDuration", _moveDuration);
    f("_hitFx", _hitFx);
}

void StoneBullet::MoveToTarget(Ref<IDamageTaker> target, float damage) {
    Transform().SetParent(nullptr, true);
    StartSequence(Flight(target, damage));
}

Sequence StoneBullet::Flight(Ref<IDamageTaker> target, float damage) {
    Vec3 start = Transform().Position();
    float t = 0;
    while (t < _moveDuration) {
        // The flight follows its target every frame; once the target's object is gone there
        // is nothing left to hit.
        if (!target) {
            Destroy(Object());
            co_return;
        }
        t += Time().Delta();
        // The stone ends its flight, and leaves its hit effect, well above the target; the
        // damage lands all the same.
        Transform().SetPosition(StoneArcPoint(start, target->GetPosition(), t / _moveDuration));
        co_await Wait::Frame();
    }
    if (target) {
        target->TakeDamage(damage);
        LeaveHitFx();
    }
    Destroy(Object());
}

void StoneBullet::LeaveHitFx() {
    SceneObject* fx = Instantiate(_hitFx, Transform().Position(), Transform().Rotation());
    if (fx) {
        fx->AddComponent<DestroyInTime>().lifeTime = kHitFxLifeTime;
    }
}

}  // namespace th
