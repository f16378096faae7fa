#pragma once

#include <vector>

#include "game/combat/IDamageTaker.h"
#include "game/combat/StrikeReach.h"
#include "game/combat/TargetList.h"
#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class CharacterAnimationController;
class Collider;
class HP;
class MoveController;
class StoneGun;

// One ally soldier. Every frame it takes the first living raider of its list as its target.
// While the fort's main gate stands it holds its defence position and throws stones; without
// a standing gate it runs at its target and fights hand to hand. It can be brought back to
// life, and after a won wave it walks home and vanishes.
class AllyController final : public Component, public IDamageTaker {
public:
    void SetDefencePosition(Vec3 position) { _defencePosition = position; }
    // The list the game flow built for every soldier of the wave (not copied).
    void SetTargetsList(SharedTargetList targets);
    // The main gate, or none when the fort has none; it alone decides the fighting mode.
    void SetGate(Ref<IDamageTaker> gate) { _gate = gate; }
    void Resurrect();
    void DeSpawn();

    void TakeDamage(float damage) override;
    bool IsEnemy() const override { return false; }
    bool IsDeath() const override;
    Vec3 GetPosition() const override;

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool IsGateStanding() const;
    void MoveToSpawnPos();
    void FindCurrentTarget();
    void LockAtTarget();
    void MoveToTarget();
    void Attack();
    void FindAttackTargets();
    void DealDamage();
    Sequence Strike();
    void MoveToDefencePos();
    void RangeAttack();
    bool IsTargetWithinThrow() const;
    void DealRangeDamage();
    Sequence Throw();
    void Die();

    // Widest fields first, the flags last: a soldier's controller then carries no padding.
    // The scene's settings:
    Ref<MoveController> _moveController;
    Ref<CharacterAnimationController> _animationController;
    Ref<StoneGun> _stoneGun;
    Ref<HP> _hp;
    int _avoidancePriorityMin = 0;
    int _avoidancePriorityMax = 99;
    float _maxMoveSpeed = 3.5f;
    float _damageSize = 5;
    float _attackSpeed = 1;
    float _attackRange = 1.5f;
    float _attackAnimDelay = 0.4f;
    float _rangeDamageSize = 5;
    float _rangeAttackSpeed = 1.5f;
    float _rangeAttackDistance = 12;
    float _rangeAttackAnimDelay = 0.4f;
    float _maxHp = 40;
    float _regenHpSize = 1;
    float _regenHpFrequency = 1;
    // What it is doing:
    Ref<Collider> _collider;
    SharedTargetList _allTargetsList;  // none until the game flow hands one over
    std::vector<Ref<IDamageTaker>> _contactTargets;
    Ref<IDamageTaker> _currentTarget;
    Ref<IDamageTaker> _gate;
    Vec3 _defencePosition;
    Vec3 _spawnPos;
    float _defaultBodyHigh = 0;
    float _attackTimer = 0;
    float _rangeAttackTimer = 0;
    SoundId _deathSound = kNoSound;
    bool _isUnarmed = false;  // set in the scene, as is the next
    bool _isAOE = false;
    bool _isMoveToSpawnPos = false;

    StrikeReach _reach;
};

}  // namespace th
