/*
 * Moves the rig towards its target by a share of the remaining distance each frame.
 */
#include "game/ui/CameraMover.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"

namespace th {

void CameraMover::OnFrame() {
    if (_target) {
        MoveAtTarget();
    }
}

void CameraMover::MoveAtTarget() {
    const Vec3 p = Transform().Position();
    const Vec3 q = _target->Position();
    // At speed 3 a frame of 0.02 s gives 0.06; one of 0.5 s gives 1.5, clamped to 1.
    const float k = std::clamp(_speed * Time().Delta(), 0.0f, 1.0f);
    // p + (q - p) x 1 need not round to q.
    Transform().SetPosition(k >= 1 ? q : p + (q - p) * k);
}

void CameraMover::Describe(Fields& f) {
    f("_speed", _speed);
}

}  // namespace th
