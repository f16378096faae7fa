/*
 * Animates a character in code, without clips: Advance turns the Animator's triggers and values
 * into timers and blends, and the pose methods compute transforms from them. Bind must come first,
 * since Advance looks parameters up by the ids it stores. The pose methods change nothing, so they
 * can be called in any order after Advance. RootPose moves the whole body, and PartPose turns one
 * part about its pivot.
 */
#include "app/desktop/CharacterRig.h"

#include <cmath>

namespace th {

namespace {

// Each swing length equals the last key time of its table in ArmSwingDegrees; change both
// together, or the swing is cut short or holds its last value.
constexpr float kHandSwingSeconds = 0.35f;
constexpr float kAxeSwingSeconds = 0.6f;
constexpr float kRangeSwingSeconds = 0.7f;
constexpr float kHurtSeconds = 0.3f;
constexpr float kFallSeconds = 0.6f;
constexpr float kRiseSeconds = 0.9f;

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// A curve through (time, value) keys, eased between neighbours.
template <int N>
float Keyed(const float (&times)[N], const float (&values)[N], float t) {
    // Times must rise strictly, or the division below meets a zero span. Outside the keys the end
    // values hold. Between keys (0, 0) and (0.22, -165), t = 0.11 gives u = 0.5 and -82.5.
    if (t <= times[0]) {
        return values[0];
    }
    for (int i = 1; i < N; ++i) {
        if (t <= times[i]) {
            float u = (t - times[i - 1]) / (times[i] - times[i - 1]);
            return values[i - 1] + (values[i] - values[i - 1]) * Smooth(u);
        }
    }
    return values[N - 1];
}

// Moves by at most maxStep and stops exactly on the target, so blends never overshoot.
float Approach(float value, float target, float maxStep) {
    if (value < target) {
        return value + maxStep < target ? value + maxStep : target;
    }
    return value - maxStep > target ? value - maxStep : target;
}

}  // namespace

void CharacterRig::Bind(Animator& animator) {
    _handAttackId = animator.Id("HandAttack");
    _axeAttackId = animator.Id("AxeAttack");
    _rangeAttackId = animator.Id("RangeAttack");
    _takeDamageId = animator.Id("TakeDamage");
    _isRunId = animator.Id("IsRun");
    _isDeathId = animator.Id("IsDeath");
    _moveSpeedId = animator.Id("MoveSpeed");
    _bound = true;
}

void CharacterRig::Advance(Animator& animator, float delta) {
    // A later trigger restarts the swing: the game fires them no faster than its attack period.
    if (animator.ConsumeTrigger(_axeAttackId)) {
        _swing = Swing::Axe;
        _swingTime = 0;
    }
    if (animator.ConsumeTrigger(_handAttackId)) {
        _swing = Swing::Hand;
        _swingTime = 0;
    }
    if (animator.ConsumeTrigger(_rangeAttackId)) {
        _swing = Swing::Range;
        _swingTime = 0;
    }
    if (animator.ConsumeTrigger(_takeDamageId)) {
        _hurtTime = 0;
    }

    bool dead = animator.GetBool(_isDeathId);
    // Death overrides running, so the run blend fades while the body falls.
    bool running = animator.GetBool(_isRunId) && !dead;
    _moveSpeed = Clamp01(animator.GetFloat(_moveSpeedId));

    _clock += delta;
    _swingTime += delta;
    _hurtTime += delta;
    // At 6 per second, a full change between standing and running takes a sixth of a second.
    _runBlend = Approach(_runBlend, running ? 1.0f : 0.0f, delta * 6);
    // The phase runs at 7 to 16 radians per second by speed and goes on while standing, where the
    // run blend hides it. Wrapping at a full turn keeps it small without a jump in the sine.
    _runPhase = std::fmod(_runPhase + delta * (7 + 9 * _moveSpeed), 2 * kPi);
    _deathBlend = Approach(_deathBlend, dead ? 1.0f : 0.0f, delta / (dead ? kFallSeconds : kRiseSeconds));
    if (_swing != Swing::None) {
        float length = _swing == Swing::Axe    ? kAxeSwingSeconds
                       : _swing == Swing::Hand ? kHandSwingSeconds
                                               : kRangeSwingSeconds;
        if (_swingTime > length) {
            _swing = Swing::None;
        }
    }
}

Affine CharacterRig::RootPose() const {
    float stride = 0.35f + 0.65f * _moveSpeed;
    // The absolute value gives two rises for each turn of the phase, one per step.
    float bob = std::abs(std::sin(_runPhase)) * 0.12f * stride * _runBlend;
    float breathe = std::sin(_clock * 2.2f) * 0.01f * (1 - _runBlend);
    // Half a sine wave: the recoil starts and ends at 0 and peaks at 0.15 s. At full running speed
    // the lean then goes from 8 to -10 degrees.
    float hurt = _hurtTime < kHurtSeconds ? std::sin(_hurtTime / kHurtSeconds * kPi) : 0;
    float leanDegrees = 8 * _runBlend * stride - 18 * hurt;  // forward while running, back when hit
    Affine lean = Affine::RotationAbout({}, Quat::AngleAxis(leanDegrees, Vec3::Right()));
    lean.t.y += bob + breathe;

    // The fall turns the body over its heels onto its back, and the rise undoes it.
    float fall = Smooth(_deathBlend);
    Affine fallPose = Affine::RotationAbout({0, 0, -0.2f}, Quat::AngleAxis(-85 * fall, Vec3::Right()));
    fallPose.t.y -= 0.1f * fall;
    // The right-hand transform applies first, so the body leans upright and the fall then tips the
    // result over.
    return fallPose * lean;
}

float CharacterRig::StrideDegrees() const {
    float stride = 0.35f + 0.65f * _moveSpeed;
    return std::sin(_runPhase) * 40 * stride * _runBlend;
}

float CharacterRig::ArmSwingDegrees(bool rightArm) const {
    float swingArm = 0;
    bool swinging = _swing != Swing::None;
    // Negative angles about x lift the arm forwards.
    if (_swing == Swing::Axe) {
        static constexpr float t[] = {0, 0.22f, 0.36f, 0.6f};
        // The axe goes up to -165 degrees by 0.22 s, chops down to -35 by 0.36 s and returns to
        // rest at 0.6 s.
        static constexpr float v[] = {0, -165, -35, 0};
        swingArm = Keyed(t, v, _swingTime);
    } else if (_swing == Swing::Hand) {
        static constexpr float t[] = {0, 0.1f, 0.18f, 0.35f};
        static constexpr float v[] = {0, 30, -95, 0};
        swingArm = Keyed(t, v, _swingTime);
    } else if (_swing == Swing::Range) {
        static constexpr float t[] = {0, 0.3f, 0.42f, 0.7f};
        static constexpr float v[] = {0, -200, -70, 0};
        swingArm = Keyed(t, v, _swingTime);
    }
    // The arms swing opposite to each other at 0.8 of the leg angle, so up to 32 degrees against
    // the legs' 40.
    float runSwing = -StrideDegrees() * 0.8f * (rightArm ? 1.0f : -1.0f);
    // An attack replaces the right arm's run and death motion outright, while the left arm keeps
    // them.
    if (rightArm && swinging) {
        return swingArm;
    }
    // A dead character's arms fall open.
    return runSwing * (1 - _deathBlend) - 30 * Smooth(_deathBlend);
}

Affine CharacterRig::PartPose(BodyPart part, Vec3 pivot) const {
    switch (part) {
        case BodyPart::ArmL:
            return Affine::RotationAbout(pivot, Quat::AngleAxis(ArmSwingDegrees(false), Vec3::Right()));
        case BodyPart::ArmR:
        // The tool turns by the right arm's angle, so it stays in the hand as long as both are
        // given the same pivot.
        case BodyPart::Tool:
            return Affine::RotationAbout(pivot, Quat::AngleAxis(ArmSwingDegrees(true), Vec3::Right()));
        case BodyPart::LegL:
            return Affine::RotationAbout(pivot,
                                         Quat::AngleAxis(StrideDegrees() * (1 - _deathBlend), Vec3::Right()));
        case BodyPart::LegR:
            return Affine::RotationAbout(
                pivot, Quat::AngleAxis(-StrideDegrees() * (1 - _deathBlend), Vec3::Right()));
        case BodyPart::Head: {
            float nod = _hurtTime < kHurtSeconds ? -15 * std::sin(_hurtTime / kHurtSeconds * kPi) : 0;
            return Affine::RotationAbout(pivot, Quat::AngleAxis(nod, Vec3::Right()));
        }
        case BodyPart::Body:
        case BodyPart::None:
            break;
    }
    // The body and unassigned parts get the identity and move with the root alone.
    return {};
}

float CharacterRig::HurtFlash() const {
    // Fades in a straight line from 1 at the hit to 0 at 0.15 s, half as long as the recoil; at
    // 0.075 s it is 0.5.
    return _hurtTime < 0.15f ? 1 - _hurtTime / 0.15f : 0;
}

}  // namespace th
