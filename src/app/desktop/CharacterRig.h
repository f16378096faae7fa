#pragma once

#include <cstdint>

#include "app/desktop/Affine.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/MeshView.h"

namespace th {

// The procedural pose of one character, driven only by its animator's parameters: a run cycle
// whose bob and stride grow with "MoveSpeed", swings for the attack triggers, a flinch for
// "TakeDamage", a fall while "IsDeath" is set and the rise when it clears. Poses are in the
// character's own space (the animator's object), x right, y up, z forward.
class CharacterRig {
public:
    void Bind(Animator& animator);
    bool IsBound() const { return _bound; }
    // Reads the animator (consuming its triggers) and moves the clocks on by `delta` seconds.
    void Advance(Animator& animator, float delta);

    // The whole body: run bob, hurt lean, the fall over the feet.
    Affine RootPose() const;
    // One part about its joint (`pivot`, in character space).
    Affine PartPose(BodyPart part, Vec3 pivot) const;
    // 0..1: how far the character's colours are flashed towards the hurt colour.
    float HurtFlash() const;
    float DeathBlend() const { return _deathBlend; }

private:
    enum class Swing : std::uint8_t { None, Hand, Axe, Range };
    float ArmSwingDegrees(bool rightArm) const;
    float StrideDegrees() const;

    bool _bound = false;
    Animator::ParameterId _handAttackId = 0, _axeAttackId = 0, _rangeAttackId = 0, _takeDamageId = 0;
    Animator::ParameterId _isRunId = 0, _isDeathId = 0, _moveSpeedId = 0;

    float _clock = 0;
    float _runPhase = 0;
    float _runBlend = 0;   // eases in and out of the run cycle
    float _moveSpeed = 0;  // 0..1
    Swing _swing = Swing::None;
    float _swingTime = 0;
    float _hurtTime = 10;   // seconds since the last hit
    float _deathBlend = 0;  // 0 standing .. 1 lying
};

}  // namespace th
