#pragma once

#include "platform/core/Math.h"

namespace th {

class Transform;

// The turn of a standing soldier or raider towards its target: towards the rotation that looks
// from `body` at `point` (full 3D, world up), by at most 360 degrees per second.
void TurnTowardsPoint(Transform& body, Vec3 point, float deltaTime);

// A corpse sinks along its own down axis at 0.1 units per second, with no end depth.
void BodyMoveDown(Transform& body, float deltaTime);

}  // namespace th
