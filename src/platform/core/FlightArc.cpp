/*
 * Places a flying object at time fraction u by adding one shared parabola to a straight path.
 */
#include "platform/core/FlightArc.h"

#include <algorithm>

namespace th {

float FlightArcHeight(float u) {
    float k = 3.5f * (u - 0.7f);
    return 6 - k * k;
}

Vec3 FlightArcPoint(Vec3 start, Vec3 goal, float u) {
    Vec3 raised = goal + Vec3{0, FlightArcHeight(u), 0};
    // Only the scale is capped: past u = 1 the height keeps falling, so the result still moves.
    return start + (raised - start) * std::min(u, 1.0f);
}

Vec3 StoneArcPoint(Vec3 start, Vec3 goal, float u) {
    Vec3 p = Lerp(start, goal, Clamp01(u));
    p.y += FlightArcHeight(u);
    return p;
}

}  // namespace th
