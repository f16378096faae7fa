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

// One enemy raider: every frame it takes the first living entry of its army's target list,
// faces it while standing, strikes whenever a defender is in reach and walks after it. It
// never comes back once dead and sinks into the ground.
class EnemyController final : public Component, public IDamageTaker {
public:
    // The list the game flow built for every raider of the wave (not copied).
    void SetTargetsList(SharedTargetList targets);
    // The wave is won: the raider's object goes 15 seconds later.
    void DeSpawn();

    void TakeDamage(float damage) override;
    bool IsEnemy() const override { return true; }
    bool IsDeath() const override;
    Vec3 GetPosition() const override;

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void FindCurrentTarget();
    void LockAtTarget();
    void Attack();
    void FindAttackTargets();
    void DealDamage();
    Sequence Strike();
    void MoveToTarget();
    void Die();

    // Widest fields first, the flags last: a raider's controller then carries no padding.
    // The scene's settings:
    Ref<MoveController> _moveController;
    Ref<CharacterAnimationController> _animationController;
    Ref<HP> _hp;
    int _avoidancePriorityMin = 0;
    int _avoidancePriorityMax = 99;
    float _maxMoveSpeed = 3;
    float _damageSize = 5;
    float _attackSpeed = 1;
    float _attackRange = 1.5f;
    float _attackAnimDelay = 0.4f;
    float _maxHp = 30;
    float _regenHpSize = 0;
    float _regenHpFrequency = 1;
    // What it is doing:
    Ref<Collider> _collider;
    SharedTargetList _allTargetsList;  // none until the game flow hands one over
    std::vector<Ref<IDamageTaker>> _contactTargets;
    Ref<IDamageTaker> _currentTarget;
    Vec3 _currentTargetPos;
    float _attackTimer = 0;
    SoundId _hitSound = kNoSound;
    SoundId _deathSound = kNoSound;
    bool _isUnarmed = false;  // set in the scene, as is the next
    bool _isAOE = false;
    // Until the first destination goes out, _currentTargetPos is no sent position: without
    // this a target standing at the world origin would never be walked to.
    bool _isTargetPosSent = false;

    StrikeReach _reach;
};

}  // namespace th
