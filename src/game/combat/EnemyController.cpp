#include "game/combat/EnemyController.h"

#include "game/combat/BodyMotion.h"
#include "game/combat/CharacterAnimationController.h"
#include "game/combat/HP.h"
#include "game/combat/MeleeStrike.h"
#include "game/combat/MoveController.h"
#include "game/forest/DestroyInTime.h"
#include "platform/audio/SoundService.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/RandomSource.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {
constexpr float kCorpseLifeTime = 15;
// Below this squared distance the target counts as not having moved.
constexpr float kMovedSquared = 1e-10f;
}  // namespace

void EnemyController::Describe(Fields& f) {
    f("_moveController", _moveController, FieldFlag::Required);
    f("_avoidancePriorityMin", _avoidancePriorityMin);
    f("_avoidancePriorityMax", _avoidancePriorityMax);
    f("_maxMoveSpeed", _maxMoveSpeed);
    f("_animationController", _animationController, FieldFlag::Required);
    f("_isUnarmed", _isUnarmed);
    f("_isAOE", _isAOE);
    f("_damageSize", _damageSize);
    f("_attackSpeed", _attackSpeed);
    f("_attackRange", _attackRange);
    f("_attackAnimDelay", _attackAnimDelay);
    f("_hp", _hp, FieldFlag::Required);
    f("_maxHp", _maxHp);
    f("_regenHpSize", _regenHpSize);
    f("_regenHpFrequency", _regenHpFrequency);
}

void EnemyController::OnCreate() {
    _collider = GetComponent<Collider>();
    _hitSound = Sound().Find("raider_hit");
    _deathSound = Sound().Find("raider_death");
}

void EnemyController::SetTargetsList(SharedTargetList targets) {
    _allTargetsList = std::move(targets);
}

void EnemyController::DeSpawn() {
    Object().AddComponent<DestroyInTime>().lifeTime = kCorpseLifeTime;
}

void EnemyController::OnFirstFrame() {
    if (_moveController) {
        _moveController->SetSpeed(_maxMoveSpeed);
        _moveController->SetPriority(Random().RangeInclusive(_avoidancePriorityMin, _avoidancePriorityMax));
    }
    if (_hp) {
        _hp->SetUp(_maxHp, _regenHpSize, _regenHpFrequency);
    }
}

void EnemyController::OnFrame() {
    if (IsDeath()) {
        BodyMoveDown(Transform(), Time().Delta());
        return;
    }
    FindCurrentTarget();
    LockAtTarget();
    Attack();
    MoveToTarget();
}

bool EnemyController::IsDeath() const {
    return IsDead(_hp);
}

Vec3 EnemyController::GetPosition() const {
    return Transform().Position();
}

void EnemyController::FindCurrentTarget() {
    _currentTarget = _allTargetsList ? FirstLiving(*_allTargetsList) : nullptr;
}

// While running the navigation agent turns the raider.
void EnemyController::LockAtTarget() {
    if (!_animationController || _animationController->IsRun() || !_currentTarget) {
        return;
    }
    TurnTowardsPoint(Transform(), _currentTarget->GetPosition(), Time().Delta());
}

void EnemyController::Attack() {
    _attackTimer += Time().Delta();
    if (_attackTimer > _attackSpeed) {
        FindAttackTargets();
        DealDamage();
    }
}

void EnemyController::FindAttackTargets() {
    _reach.Find(Physics(), GetPosition(), _attackRange, IsEnemy(), _contactTargets, !_isAOE);
}

// With no defender in reach the timer keeps running, so the query repeats every frame and
// the strike starts the moment one comes into reach.
void EnemyController::DealDamage() {
    if (_contactTargets.empty()) {
        return;
    }
    StartSequence(Strike());
}

// Never cancelled, not even by the raider's death. The defenders in reach only decide that
// a strike happens: a single-target hit goes to the current target wherever it stands.
Sequence EnemyController::Strike() {
    PlayStrikeAnimation(_animationController, _isUnarmed);
    _attackTimer = 0;
    co_await Wait::Seconds(_attackAnimDelay);

    LandStrike(_isAOE, _contactTargets, _currentTarget, _damageSize);
}

// The destination is sent at ground height and only when the target has moved, so a target
// standing still is not planned for again every frame.
void EnemyController::MoveToTarget() {
    if (!_currentTarget || !_moveController) {
        return;
    }
    Vec3 p = _currentTarget->GetPosition();
    if (_isTargetPosSent && SquaredDistance(p, _currentTargetPos) < kMovedSquared) {
        return;
    }
    _currentTargetPos = p;
    _isTargetPosSent = true;
    _moveController->MoveToPoint({p.x, 0, p.z});
}

void EnemyController::TakeDamage(float damage) {
    if (!_hp || _hp->IsDeath()) {
        return;
    }
    if (_animationController) {
        _animationController->TakeDamage();
    }
    _hp->SpendHp(damage);
    if (_hp->IsDeath()) {
        Die();
    } else {
        Sound().Play(_hitSound, GetPosition());
    }
}

// The corpse leaves overlap queries along with its collider.
void EnemyController::Die() {
    Sound().Play(_deathSound, GetPosition());
    if (_animationController) {
        _animationController->Die();
    }
    if (_moveController) {
        _moveController->AgentOff();
    }
    if (_collider) {
        _collider->SetEnabled(false);
    }
}

}  // namespace th
