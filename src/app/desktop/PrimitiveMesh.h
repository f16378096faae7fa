#pragma once

#include <vector>

#include "platform/presentation/MeshView.h"

namespace th {

struct MeshVertex {
    float position[3];
    float normal[3];
};

// Flat-shaded triangles of a primitive fitting the unit box centred on the origin, wound
// clockwise seen from outside in the scene's left-handed view (GL front face CW).
// The capsule's caps are round when the box is twice as tall as it is wide.
std::vector<MeshVertex> BuildPrimitive(MeshShape shape);

// A unit square on the ground plane (x and z in -0.5..0.5), facing up: blob shadows.
std::vector<MeshVertex> BuildGroundQuad();

}  // namespace th
