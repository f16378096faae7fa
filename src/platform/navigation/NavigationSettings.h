#pragma once

#include "platform/core/Math.h"

namespace th {

// How the navigation mesh is built for a scene ("navigation" in the scene file).
struct NavigationSettings {
    Vec3 boundsMin{-60, -2, -60};
    Vec3 boundsMax{60, 10, 60};
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    int tileCells = 48;  // tile edge, in cells
    int maxAgents = 1500;
    int maxObstacles = 256;
};

}  // namespace th
