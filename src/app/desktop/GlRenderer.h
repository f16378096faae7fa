#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "app/desktop/FrameBatch.h"
#include "app/desktop/GlProgram.h"

namespace th {

// Draws a FrameBatch with OpenGL 3.3 / OpenGL ES 3.0: the sky, then every primitive shape
// as one instanced draw, outlines as the same shapes grown and seen from inside, blob
// shadows, the see-through meshes blended over what is behind them, trails and particles. The number of draw
// calls depends on the shapes in use, not on how many meshes the scene holds. Needs a current context for its
// whole life.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs and builds the primitive meshes. False with the reason.
    bool Init(std::string& error);
    // Copies the batch's instance lists into the GPU buffers.
    void Upload(const FrameBatch& batch);
    // Draws what was uploaded into the bound framebuffer, whose viewport is set.
    void Draw(const FrameBatch& batch);

private:
    // A static mesh with a stream of per-instance data, ready to draw in one call.
    struct InstancedMesh {
        unsigned int vertexArray = 0;
        unsigned int vertices = 0;
        unsigned int instances = 0;
        int vertexCount = 0;
        int instanceCount = 0;
    };
    struct LightingUniforms {
        int viewProjection, sunDirection, skyAmbient, lit, seeThrough, fogColor, fogRange, camera;
    };
    struct FogUniforms {
        int viewProjection, fogColor, fogRange, camera;
    };

    bool BuildPrograms(std::string& error);
    void BuildMeshes();
    void DrawSky(const FrameBatch& batch);
    void DrawMeshes(const FrameBatch& batch);
    void DrawShadows(const FrameBatch& batch);
    void DrawSeeThrough();
    void DrawTrails(const FrameBatch& batch);
    void DrawParticles(const FrameBatch& batch);
    void DrawInstanced(const InstancedMesh& mesh);
    void SetFog(const FogUniforms& uniforms, const FrameBatch& batch) const;

    GlProgram _meshProgram, _shadowProgram, _particleProgram, _trailProgram, _skyProgram;
    LightingUniforms _mesh{};
    FogUniforms _particle{}, _trail{};
    int _shadowViewProjection = -1;
    int _particleRight = -1, _particleUp = -1;
    int _skyForward = -1, _skyRight = -1, _skyUp = -1, _skyTanHalfFov = -1;
    int _skyTop = -1, _skyHorizon = -1, _skyFog = -1;

    std::array<InstancedMesh, kMeshShapeCount> _shapes{};
    std::array<InstancedMesh, kMeshShapeCount> _outlines{};
    std::array<InstancedMesh, kMeshShapeCount> _seeThrough{};
    InstancedMesh _shadows{};
    InstancedMesh _particles{};
    unsigned int _trailArray = 0;
    unsigned int _trailVertices = 0;
    int _trailVertexCount = 0;
    unsigned int _skyArray = 0;
};

}  // namespace th
