#include "platform/presentation/PoseTransition.h"

#include <algorithm>

#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace th {

float PoseTransition::Alpha() const {
    const float eased = Eased();
    return Clamp01(_closedAlpha + (_openAlpha - _closedAlpha) * eased);
}

void PoseTransition::Describe(Fields& f) {
    f("closedRotation", _closedRotation);
    f("openRotation", _openRotation);
    f("closedScale", _closedScale);
    f("openScale", _openScale);
    f("closedAlpha", _closedAlpha);
    f("openAlpha", _openAlpha);
    f("length", _length);
}

void PoseTransition::OnCreate() {
    _animator = GetComponent<Animator>();
    if (!_animator) {
        Log().Warn("PoseTransition on " + Object().Name() + ": no Animator on the object; it stays closed");
    } else {
        _isOpenId = _animator->Id("IsOpen");
    }
    if (!(_length >= 0)) {
        Log().Warn("PoseTransition on " + Object().Name() +
                   ": length must not be negative; it switches at once");
        _length = 0;
    }
    _placedRotation = Transform().LocalRotation();
    _placedScale = Transform().LocalScale();
    _closed = Quat::Euler(_closedRotation);
    _open = Quat::Euler(_openRotation);
    ApplyPose();
    StartSequence(Follow());
}

// A sequence rather than a per-frame step: it resumes after every component's per-frame step,
// whatever their order, and goes on while the object is switched off.
Sequence PoseTransition::Follow() {
    while (true) {
        co_await Wait::Frame();
        Advance(Time().UnscaledDelta());
    }
}

void PoseTransition::Advance(float seconds) {
    const float target = _animator && _animator->GetBool(_isOpenId) ? 1.0f : 0.0f;
    if (_blend == target) {
        return;
    }
    const float step = _length > 0 ? seconds / _length : 1.0f;
    _blend = _blend < target ? std::min(target, _blend + step) : std::max(target, _blend - step);
    ApplyPose();
}

void PoseTransition::ApplyPose() {
    const float eased = Eased();
    Transform().SetLocalRotation(_placedRotation * Slerp(_closed, _open, eased));
    Transform().SetLocalScale(Scale(_placedScale, Lerp(_closedScale, _openScale, eased)));
}

// Eased in and out, so a leaf or a panel starts and stops softly; the halfway point stays halfway.
float PoseTransition::Eased() const {
    return _blend * _blend * (3 - 2 * _blend);
}

}  // namespace th
