#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/presentation/Animator.h"

namespace th {

// Two poses of an object, closed and open, and the blend between them that follows the bool
// "IsOpen" of the Animator on the same object: a gate leaf swinging open and shut, a panel
// growing and fading in when its popup opens. Scene settings:
//   closedRotation, openRotation  Euler angles in degrees, turned on top of the object's rotation
//                                 as placed in the scene (default none)
//   closedScale, openScale        factors on the object's scale as placed (default 1, 1, 1)
//   closedAlpha, openAlpha        how opaque the interface draws the object's widgets and the
//                                 widgets below it, 0..1 (default 1)
//   length                        seconds from one pose to the other; 0 switches at once
//
// The blend starts closed and moves at 1 / length per second of unscaled time, so panels
// animate while the game's time scale is 0. A change of "IsOpen" halfway turns it back from
// where it stands. It moves after the frame's per-frame steps (an "IsOpen" set during them is
// followed in the same frame) and also while its object is switched off, so a panel closed and
// switched off has reached its closed pose when it is switched on again. The transition writes
// its object's local rotation and scale: nothing else should set them. Rotations are eased
// along the shorter way, so poses keep less than half a turn apart. A gate leaf's Animator
// takes "rig": "none", or the renderer would pose the leaf as a character's body.
class PoseTransition final : public Component {
public:
    // 0 closed .. 1 open, linear in time.
    float Blend() const { return _blend; }
    // The interface's opacity for the object's widgets (and those below them) at this blend.
    float Alpha() const;

    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    Sequence Follow();
    void Advance(float seconds);
    void ApplyPose();
    float Eased() const;

    Vec3 _closedRotation;
    Vec3 _openRotation;
    Vec3 _closedScale = Vec3::One();
    Vec3 _openScale = Vec3::One();
    float _closedAlpha = 1;
    float _openAlpha = 1;
    float _length = 0.25f;

    Ref<Animator> _animator;
    Animator::ParameterId _isOpenId = 0;
    Quat _placedRotation;
    Vec3 _placedScale = Vec3::One();
    Quat _closed;
    Quat _open;
    float _blend = 0;
};

}  // namespace th
