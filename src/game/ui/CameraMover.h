#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

// Moves its own object (the camera rig) after a target with exponential smoothing: each frame
// the rig covers the fraction k = `_speed` x frame time (clamped to 0..1) of the way left, so it
// glides without overshooting and lands exactly on the target once k reaches 1. Rotation and the
// camera's offset come from how the scene places the camera under the rig. With no target, or
// at time scale 0, the rig stands still.
class CameraMover final : public Component {
public:
    // Null stops the rig where it is.
    void SetTarget(th::Transform* target) { _target = target; }

    void Describe(Fields& f) override;
    void OnFrame() override;

private:
    void MoveAtTarget();

    float _speed = 3;
    Ref<th::Transform> _target;
};

}  // namespace th
