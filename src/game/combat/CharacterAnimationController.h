#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/presentation/Animator.h"

namespace th {

class NavAgent;
class Outline;
class ParticleEffect;

// Drives a character's animator: the running state and run speed from the agent's velocity
// every frame, the attack and hurt triggers on request, and the death and resurrection looks.
class CharacterAnimationController final : public Component {
public:
    // Animator parameter names; the character rigs are authored against them.
    static constexpr const char* _animatorHandAttackTriggerKey = "HandAttack";
    static constexpr const char* _animatorAxeAttackTriggerKey = "AxeAttack";
    static constexpr const char* _animatorRangeAttackTriggerKey = "RangeAttack";
    static constexpr const char* _animatorTakeDamageTriggerKey = "TakeDamage";
    static constexpr const char* _animatorRunBoolKey = "IsRun";
    static constexpr const char* _animatorIsDeathBoolKey = "IsDeath";
    static constexpr const char* _animatorMoveSpeedFloatKey = "MoveSpeed";

    bool IsRun() const;
    void AxeAttack();
    void HandAttack();
    void RangeAttack();
    void TakeDamage();
    void Die();
    void Resurrect();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void SpeedTest();
    void SetMoveSpeed(float speed);
    void Run();
    void Stop();
    void SetTrigger(Animator::ParameterId id);

    float _runSpeedThreshold = 0.1f;
    Ref<Animator> _animator;
    Ref<NavAgent> _agent;
    Ref<ParticleEffect> _resurrectFx;
    Ref<Outline> _outline;

    // Looked up once at creation.
    Animator::ParameterId _handAttackId = 0;
    Animator::ParameterId _axeAttackId = 0;
    Animator::ParameterId _rangeAttackId = 0;
    Animator::ParameterId _takeDamageId = 0;
    Animator::ParameterId _isRunId = 0;
    Animator::ParameterId _isDeathId = 0;
    Animator::ParameterId _moveSpeedId = 0;
    bool _running = false;  // what the animator's run bool holds
};

}  // namespace th
