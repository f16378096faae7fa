#pragma once

#include "platform/core/Math.h"

namespace th {

// The one curve every flying thing of the game follows (pickups to the hero, wood into a
// building, stones to their targets), given the flight's time fraction u = elapsed / duration.
// Its height above the straight line, 6 - (3.5 (u - 0.7))^2, peaks at 6 when u = 0.7.
float FlightArcHeight(float u);

// Pickups and deposited wood: the goal is raised by the arc height and the whole offset from the
// start is scaled by min(u, 1), so the flight leaves exactly from the start and lands on the
// goal raised by the height at the last u (4.8975 at u = 1).
Vec3 FlightArcPoint(Vec3 start, Vec3 goal, float u);

// Stones: the straight line, clamped to 0..1, with the height added unscaled; the stone leaves
// its hand 0.0025 below it and ends about 4.9 above the target.
Vec3 StoneArcPoint(Vec3 start, Vec3 goal, float u);

}  // namespace th
