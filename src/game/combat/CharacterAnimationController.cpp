#include "game/combat/CharacterAnimationController.h"

#include "platform/core/Fields.h"
#include "platform/navigation/NavAgent.h"
#include "platform/presentation/Outline.h"
#include "platform/presentation/ParticleEffect.h"

namespace th {

namespace {
// Scene units per second that count as full run speed.
constexpr float kFullRunSpeed = 10;
}  // namespace

void CharacterAnimationController::Describe(Fields& f) {
    f("_animator", _animator, FieldFlag::Required);
    f("_runSpeedThreshold", _runSpeedThreshold);
    f("_agent", _agent, FieldFlag::Required);
    f("_resurrectFx", _resurrectFx);
}

void CharacterAnimationController::OnCreate() {
    _outline = GetComponent<Outline>();
    if (!_animator) {
        return;
    }
    Animator& animator = *_animator;
    _handAttackId = animator.Id(_animatorHandAttackTriggerKey);
    _axeAttackId = animator.Id(_animatorAxeAttackTriggerKey);
    _rangeAttackId = animator.Id(_animatorRangeAttackTriggerKey);
    _takeDamageId = animator.Id(_animatorTakeDamageTriggerKey);
    _isRunId = animator.Id(_animatorRunBoolKey);
    _isDeathId = animator.Id(_animatorIsDeathBoolKey);
    _moveSpeedId = animator.Id(_animatorMoveSpeedFloatKey);
    _running = animator.GetBool(_isRunId);
}

void CharacterAnimationController::OnFrame() {
    SpeedTest();
}

// A switched-off agent has no velocity, so a dead character always reads as standing.
void CharacterAnimationController::SpeedTest() {
    if (!_animator || !_agent) {
        return;
    }
    // The result is a fraction of full run speed, from 0 to 1: 3.5 units per second gives 0.35,
    // and 12 is clamped to 1. With the default threshold of 0.1, running starts just above 1 unit
    // per second.
    float speed = Clamp01(_agent->Velocity().Length() / kFullRunSpeed);
    if (speed > _runSpeedThreshold) {
        SetMoveSpeed(speed);
        Run();
    } else {
        // The speed parameter is not reset here; it keeps its last running value.
        Stop();
    }
}

// Like Run and Stop, relies on SpeedTest having checked the animator.
void CharacterAnimationController::SetMoveSpeed(float speed) {
    _animator->SetFloat(_moveSpeedId, speed);
}

// The bool is written only when it changes. This controller is its only writer, so its own copy
// says what the animator holds without a trip to the animator's memory every frame.
void CharacterAnimationController::Run() {
    if (!_running) {
        _running = true;
        _animator->SetBool(_isRunId, true);
    }
}

void CharacterAnimationController::Stop() {
    if (_running) {
        _running = false;
        _animator->SetBool(_isRunId, false);
    }
}

bool CharacterAnimationController::IsRun() const {
    return _animator && _running;
}

void CharacterAnimationController::AxeAttack() {
    SetTrigger(_axeAttackId);
}
void CharacterAnimationController::HandAttack() {
    SetTrigger(_handAttackId);
}
void CharacterAnimationController::RangeAttack() {
    SetTrigger(_rangeAttackId);
}
void CharacterAnimationController::TakeDamage() {
    SetTrigger(_takeDamageId);
}

void CharacterAnimationController::SetTrigger(Animator::ParameterId id) {
    if (_animator) {
        _animator->SetTrigger(id);
    }
}

void CharacterAnimationController::Die() {
    if (_animator) {
        _animator->SetBool(_isDeathId, true);
    }
    if (_outline) {
        _outline->SetEnabled(false);
    }
}

void CharacterAnimationController::Resurrect() {
    if (_outline) {
        _outline->SetEnabled(true);
    }
    if (_resurrectFx) {
        _resurrectFx->Play();
    }
    if (_animator) {
        _animator->SetBool(_isDeathId, false);
    }
}

}  // namespace th
