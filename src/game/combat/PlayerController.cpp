#include "game/combat/PlayerController.h"

#include "game/combat/CharacterAnimationController.h"
#include "game/combat/HP.h"
#include "game/combat/MeleeStrike.h"
#include "game/combat/MoveController.h"
#include "platform/audio/SoundService.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/device/Haptics.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Trail.h"
#include "platform/ui/Joystick.h"

namespace th {

namespace {
// The swing's fixed shape: the blade's trail shows from this point of the wind-up to the hit.
constexpr float kTrailShowsAfter = 0.25f;
constexpr float kTrailWidth = 0.7f;
}  // namespace

void PlayerController::Describe(Fields& f) {
    f("_joystick", _joystick);
    f("_moveController", _moveController, FieldFlag::Required);
    f("_avoidancePriority", _avoidancePriority);
    f("_maxMoveSpeed", _maxMoveSpeed);
    f("_animationController", _animationController, FieldFlag::Required);
    f("_axeTarail", _axeTarail);
    f("_damageSize", _damageSize);
    f("_attackSpeed", _attackSpeed);
    f("_attackRange", _attackRange);
    f("_attackAnimDelay", _attackAnimDelay);
    f("_hp", _hp, FieldFlag::Required);
    f("_maxHp", _maxHp);
    f("_regenHpSize", _regenHpSize);
    f("_regenHpFrequency", _regenHpFrequency);
}

void PlayerController::OnCreate() {
    _collider = GetComponent<Collider>();
    _hurtSound = Sound().Find("hero_hurt");
    _deathSound = Sound().Find("hero_death");
}

void PlayerController::OnFirstFrame() {
    if (_moveController) {
        _moveController->SetSpeed(_maxMoveSpeed);
        _moveController->SetPriority(_avoidancePriority);
    }
    SetTrailWidth(0);
    if (_hp) {
        _hp->SetUp(_maxHp, _regenHpSize, _regenHpFrequency);
    }
}

void PlayerController::OnFrame() {
    if (IsDeath()) {
        return;
    }
    if (_debugKeys && Input().IsKeyDown(Key::Space)) {
        TakeDamage(1);
    }
    Attack();
    MoveToDirection();
}

bool PlayerController::IsDeath() const {
    return IsDead(_hp);
}

Vec3 PlayerController::GetPosition() const {
    return Transform().Position();
}

void PlayerController::MoveToDirection() {
    if (!Input().IsPointerHeld() || !_joystick || !_moveController) {
        return;
    }
    // World axes: the camera's orientation plays no part.
    Vec3 direction{_joystick->Horizontal(), 0, _joystick->Vertical()};
    _moveController->MoveToDirection(direction);
}

void PlayerController::Attack() {
    _attackTimer += Time().Delta();
    if (_attackTimer > _attackSpeed) {
        FindAttackTargets();
        DealDamage();
    }
}

void PlayerController::FindAttackTargets() {
    _reach.Find(Physics(), GetPosition(), _attackRange, IsEnemy(), _attackTargets);
}

// With nothing in reach the timer keeps running, so the query repeats every frame and the
// swing starts the moment something hostile comes into reach.
void PlayerController::DealDamage() {
    if (_attackTargets.empty()) {
        return;
    }
    StartSequence(Swing());
}

// Never cancelled: the hit lands even if the hero dies during the wind-up, on whatever the
// list holds by then (a later query may have refilled it).
Sequence PlayerController::Swing() {
    if (_animationController) {
        _animationController->AxeAttack();
    }
    _attackTimer = 0;
    co_await Wait::Seconds(kTrailShowsAfter);

    SetTrailWidth(kTrailWidth);
    Haptics().Pulse(HapticPulse::Light);
    co_await Wait::Seconds(_attackAnimDelay - kTrailShowsAfter);

    SetTrailWidth(0);
    Haptics().Pulse(HapticPulse::Medium);
    HitEach(_attackTargets, _damageSize);
}

// Unlike other characters the hero does not test for death first: a blow on a dead hero
// plays the hurt trigger and the death steps again.
void PlayerController::TakeDamage(float damage) {
    if (_animationController) {
        _animationController->TakeDamage();
    }
    if (!_hp) {
        return;
    }
    _hp->SpendHp(damage);
    if (_hp->IsDeath()) {
        Die();
    } else {
        Sound().Play(_hurtSound, GetPosition());
    }
}

void PlayerController::Die() {
    Sound().Play(_deathSound, GetPosition());
    Haptics().Pulse(HapticPulse::Failure);
    if (_animationController) {
        _animationController->Die();
    }
    if (_moveController) {
        _moveController->AgentOff();
    }
    // Out of overlap queries and trigger volumes while dead.
    if (_collider) {
        _collider->SetEnabled(false);
    }
}

void PlayerController::Resurrect() {
    Time().SetScale(1);
    if (_hp) {
        _hp->Resurrect();
    }
    if (_animationController) {
        _animationController->Resurrect();
    }
    if (_moveController) {
        _moveController->AgentOn();
    }
    if (_collider) {
        _collider->SetEnabled(true);
    }
}

void PlayerController::SetTrailWidth(float width) {
    if (_axeTarail) {
        _axeTarail->SetStartWidth(width);
    }
}

}  // namespace th
