#pragma once

#include <vector>

#include "game/combat/IDamageTaker.h"
#include "game/combat/StrikeReach.h"
#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class CharacterAnimationController;
class Collider;
class HP;
class Joystick;
class MoveController;
class Trail;

// The hero: walks after the joystick while the pointer is held and swings the axe at every
// hostile taker in reach whenever the swing period has run out. A defender by the side rule.
// With the debug keys on, Space costs him a hit point.
class PlayerController final : public Component, public IDamageTaker {
public:
    explicit PlayerController(bool debugKeys = false) : _debugKeys(debugKeys) {}

    void TakeDamage(float damage) override;
    bool IsEnemy() const override { return false; }
    bool IsDeath() const override;
    Vec3 GetPosition() const override;

    // Back on its feet where it fell, with full hit points.
    void Resurrect();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Attack();
    void FindAttackTargets();
    void DealDamage();
    Sequence Swing();
    void MoveToDirection();
    void Die();
    void SetTrailWidth(float width);

    Ref<Joystick> _joystick;
    Ref<MoveController> _moveController;
    int _avoidancePriority = 0;
    float _maxMoveSpeed = 5;
    Ref<CharacterAnimationController> _animationController;
    Ref<Trail> _axeTarail;
    float _damageSize = 10;
    float _attackSpeed = 0.8f;
    float _attackRange = 1.5f;
    float _attackAnimDelay = 0.4f;
    Ref<HP> _hp;
    float _maxHp = 100;
    float _regenHpSize = 1;
    float _regenHpFrequency = 1;
    Ref<Collider> _collider;
    SoundId _hurtSound = kNoSound;
    SoundId _deathSound = kNoSound;
    float _attackTimer = 0;
    std::vector<Ref<IDamageTaker>> _attackTargets;

    StrikeReach _reach;
    bool _debugKeys;
};

}  // namespace th
