#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

std::array<Vec3, 8> BoxCorners(const NavigationShape& box);

// Appends the box's twelve triangles (three floats per vertex), each wound so that its normal
// points out of the box: the mesh build tells floors from walls by those normals.
void AppendBoxTriangles(const NavigationShape& box, std::vector<float>& vertices,
                        std::vector<int>& triangles);

// What a box covers seen from above: its convex outline (three floats per corner, y unused)
// and the heights it spans.
struct BoxFootprint {
    std::vector<float> outline;
    Vec3 min;
    Vec3 max;
};
BoxFootprint FootprintOf(const NavigationShape& box);

}  // namespace th
