#include "game/combat/AllyController.h"

#include "game/combat/BodyMotion.h"
#include "game/combat/CharacterAnimationController.h"
#include "game/combat/HP.h"
#include "game/combat/MeleeStrike.h"
#include "game/combat/MoveController.h"
#include "game/combat/StoneGun.h"
#include "game/forest/DestroyInTime.h"
#include "platform/audio/SoundService.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/RandomSource.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {
constexpr float kCorpseLifeTime = 15;
// A soldier sent home vanishes after a random while, wherever it has got to.
constexpr float kHomeLifeTimeMin = 4;
constexpr float kHomeLifeTimeMax = 15;
}  // namespace

void AllyController::Describe(Fields& f) {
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
    f("_stoneGun", _stoneGun, FieldFlag::Required);
    f("_rangeDamageSize", _rangeDamageSize);
    f("_rangeAttackSpeed", _rangeAttackSpeed);
    f("_rangeAttackDistance", _rangeAttackDistance);
    f("_rangeAttackAnimDelay", _rangeAttackAnimDelay);
    f("_hp", _hp, FieldFlag::Required);
    f("_maxHp", _maxHp);
    f("_regenHpSize", _regenHpSize);
    f("_regenHpFrequency", _regenHpFrequency);
}

void AllyController::OnCreate() {
    _collider = GetComponent<Collider>();
    _deathSound = Sound().Find("soldier_death");
}

void AllyController::SetTargetsList(SharedTargetList targets) {
    _allTargetsList = std::move(targets);
}

void AllyController::OnFirstFrame() {
    if (_moveController) {
        _moveController->SetSpeed(_maxMoveSpeed);
        _moveController->SetPriority(Random().RangeInclusive(_avoidancePriorityMin, _avoidancePriorityMax));
    }
    if (_hp) {
        _hp->SetUp(_maxHp, _regenHpSize, _regenHpFrequency);
    }
    _spawnPos = Transform().Position();
    _defaultBodyHigh = _spawnPos.y;
}

// Only the active mode advances its timer; the other one waits at its old value.
void AllyController::OnFrame() {
    if (IsDeath()) {
        BodyMoveDown(Transform(), Time().Delta());
        return;
    }
    if (_isMoveToSpawnPos) {
        MoveToSpawnPos();
        return;
    }
    FindCurrentTarget();
    LockAtTarget();
    if (IsGateStanding()) {
        MoveToDefencePos();
        RangeAttack();
    } else {
        MoveToTarget();
        Attack();
    }
}

bool AllyController::IsDeath() const {
    return IsDead(_hp);
}

Vec3 AllyController::GetPosition() const {
    return Transform().Position();
}

bool AllyController::IsGateStanding() const {
    return _gate && !_gate->IsDeath();
}

void AllyController::MoveToSpawnPos() {
    if (_moveController) {
        _moveController->MoveToPoint(_spawnPos);
    }
}

void AllyController::FindCurrentTarget() {
    _currentTarget = _allTargetsList ? FirstLiving(*_allTargetsList) : nullptr;
}

// While running the navigation agent turns the soldier; at its post it keeps facing its target.
void AllyController::LockAtTarget() {
    if (!_animationController || _animationController->IsRun() || !_currentTarget) {
        return;
    }
    TurnTowardsPoint(Transform(), _currentTarget->GetPosition(), Time().Delta());
}

void AllyController::MoveToTarget() {
    if (_currentTarget && _moveController) {
        _moveController->MoveToPoint(_currentTarget->GetPosition());
    }
}

void AllyController::Attack() {
    _attackTimer += Time().Delta();
    if (_attackTimer > _attackSpeed) {
        FindAttackTargets();
        DealDamage();
    }
}

// Raiders and trees alike count as in reach.
void AllyController::FindAttackTargets() {
    _reach.Find(Physics(), GetPosition(), _attackRange, IsEnemy(), _contactTargets, !_isAOE);
}

void AllyController::DealDamage() {
    if (_contactTargets.empty()) {
        return;
    }
    StartSequence(Strike());
}

// Never cancelled. A single-target hit goes to the current raider wherever it stands, even
// when a tree in reach started the strike.
Sequence AllyController::Strike() {
    PlayStrikeAnimation(_animationController, _isUnarmed);
    _attackTimer = 0;
    co_await Wait::Seconds(_attackAnimDelay);

    LandStrike(_isAOE, _contactTargets, _currentTarget, _damageSize);
}

void AllyController::MoveToDefencePos() {
    if (_moveController) {
        _moveController->MoveToPoint(_defencePosition);
    }
}

// The throwing timer runs only while the target is within throwing distance.
void AllyController::RangeAttack() {
    if (!IsTargetWithinThrow()) {
        return;
    }
    _rangeAttackTimer += Time().Delta();
    if (_rangeAttackTimer > _rangeAttackSpeed) {
        DealRangeDamage();
    }
}

bool AllyController::IsTargetWithinThrow() const {
    return _currentTarget && SquaredDistance(GetPosition(), _currentTarget->GetPosition()) <=
                                 _rangeAttackDistance * _rangeAttackDistance;
}

void AllyController::DealRangeDamage() {
    if (_currentTarget) {
        StartSequence(Throw());
    }
}

// Never cancelled. The distance only started the throw: the stone goes to whichever raider is
// the current target when the wind-up ends, however far away.
Sequence AllyController::Throw() {
    if (_animationController) {
        _animationController->RangeAttack();
    }
    _rangeAttackTimer = 0;
    if (_stoneGun) {
        _stoneGun->SpawnBullet();
    }
    co_await Wait::Seconds(_rangeAttackAnimDelay);

    if (_stoneGun) {
        _stoneGun->ThrowToTarget(_currentTarget, _rangeDamageSize);
    }
}

void AllyController::TakeDamage(float damage) {
    if (!_hp || _hp->IsDeath()) {
        return;
    }
    if (_animationController) {
        _animationController->TakeDamage();
    }
    _hp->SpendHp(damage);
    if (_hp->IsDeath()) {
        Die();
    }
}

void AllyController::Die() {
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

// Rises where it sank, at its first-frame height. Timers, lists, target and gate stay.
void AllyController::Resurrect() {
    Vec3 p = Transform().Position();
    Transform().SetPosition({p.x, _defaultBodyHigh, p.z});
    if (_animationController) {
        _animationController->Resurrect();
    }
    if (_moveController) {
        _moveController->AgentOn();
    }
    if (_collider) {
        _collider->SetEnabled(true);
    }
    if (_hp) {
        _hp->Resurrect();
    }
}

void AllyController::DeSpawn() {
    float lifeTime = kCorpseLifeTime;
    if (!IsDeath()) {
        _isMoveToSpawnPos = true;
        lifeTime = Random().Range(kHomeLifeTimeMin, kHomeLifeTimeMax);
    }
    Object().AddComponent<DestroyInTime>().lifeTime = lifeTime;
}

}  // namespace th
