#pragma once

#include <cmath>
#include <vector>

#include "app/desktop/FrameBatch.h"

namespace th {

// The highest point of a drawn mesh's box.
inline float TopOf(const MeshInstance& mesh) {
    return mesh.axisY[3] +
           0.5f * (std::abs(mesh.axisX[1]) + std::abs(mesh.axisY[1]) + std::abs(mesh.axisZ[1]));
}

// The meshes a frame draws, opaque or see-through, whose centres stand within `radius` of `at`
// across the ground.
inline std::vector<MeshInstance> MeshesNear(const FrameBatch& batch, Vec3 at, float radius) {
    std::vector<MeshInstance> near;
    for (const auto* lists : {&batch.meshes, &batch.seeThrough}) {
        for (const std::vector<MeshInstance>& list : *lists) {
            for (const MeshInstance& mesh : list) {
                if (std::hypot(mesh.axisX[3] - at.x, mesh.axisZ[3] - at.z) <= radius) {
                    near.push_back(mesh);
                }
            }
        }
    }
    return near;
}

}  // namespace th
