#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "app/desktop/Affine.h"
#include "app/desktop/CameraView.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/presentation/MeshView.h"

namespace th {

constexpr std::size_t kMeshShapeCount = 5;  // the MeshShape values

// One drawn primitive: world axes and position (columns, translation in w) and colour, laid
// out as the instance attributes of the mesh shader.
struct MeshInstance {
    float axisX[4];
    float axisY[4];
    float axisZ[4];
    float color[4];

    static MeshInstance Of(const Affine& world, Color color) {
        return {{world.x.x, world.x.y, world.x.z, world.t.x},
                {world.y.x, world.y.y, world.y.z, world.t.y},
                {world.z.x, world.z.y, world.z.z, world.t.z},
                {color.r, color.g, color.b, color.a}};
    }
};

// A camera-facing particle, optionally stretched along a world direction (rain, wind).
struct ParticleInstance {
    float position[3];
    float size;
    float color[4];
    float stretch[3];
    float padding;
};

struct TrailVertex {
    float position[3];
    float color[4];
};

// Everything one rendered frame draws, built from the engine state without touching GL:
// one instance list per primitive shape, so the draw calls stay bounded however many meshes
// the scene holds.
struct FrameBatch {
    CameraView camera;
    SceneEnvironment environment;
    Vec3 sunDirection;  // towards the sun
    std::array<std::vector<MeshInstance>, kMeshShapeCount> meshes;
    std::array<std::vector<MeshInstance>, kMeshShapeCount> outlines;
    // Meshes drawn see-through (their colour's alpha), after everything opaque.
    std::array<std::vector<MeshInstance>, kMeshShapeCount> seeThrough;
    std::vector<MeshInstance> shadows;  // unit discs on the ground plane
    std::vector<ParticleInstance> particles;
    std::vector<TrailVertex> trailTriangles;

    void Clear();
    // Meshes drawn, opaque and see-through.
    std::size_t MeshCount() const;
    std::size_t OutlineCount() const;
    // Instanced draws the frame needs (the sky pass not counted).
    std::size_t DrawCalls() const;
};

}  // namespace th
