/*
 * Turns one frame's batch into GL draws. Init builds the programs and vertex arrays once, Upload
 * streams the instance lists and records their counts, and Draw runs the passes from those counts.
 * Draw takes the camera and environment from its argument but the geometry from the last Upload,
 * so both need the same batch. The order of the passes matters: the sky ignores depth, the opaque
 * meshes write it, and the blended passes test against it without writing, partly relying on
 * blend, depth and culling state left by the pass before.
 */
#include "app/desktop/GlRenderer.h"

#include <cstdint>

#include "app/desktop/GlApi.h"
#include "app/desktop/PrimitiveMesh.h"
#include "app/desktop/ShaderSources.h"

namespace th {

namespace {

constexpr Vec3 kSunColor{0.78f, 0.72f, 0.62f};
constexpr Vec3 kGroundBounce{0.34f, 0.3f, 0.27f};
// Outlines sit a hair behind what they surround so the mesh wins where both are at one depth.
constexpr float kOutlineDepthOffset = 1.0f;

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer, hence the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// Leaves the new buffer bound to `target`; callers rely on that when they set attributes straight
// afterwards. Zero bytes with null data makes an empty buffer whose name can already go into a
// vertex array.
GLuint NewBuffer(GLenum target, std::size_t bytes, const void* data, GLenum usage) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
    return buffer;
}

// Records into the bound vertex array and reads from the buffer bound to GL_ARRAY_BUFFER, so both
// must be bound first. A divisor of 1 moves the attribute on once per instance, 0 once per vertex.
void FloatAttribute(GLuint location, int components, std::size_t stride, std::size_t offset,
                    bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          Offset(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

// The vertex layout of MeshVertex at locations 0 and 1, and of MeshInstance at 2 to 5.
void MeshLayout(GLuint vertices, GLuint instances) {
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), false);
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), false);
    // Locations 0 and 1 already remember the vertex buffer, so binding another one here affects
    // only the attributes set after it.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    FloatAttribute(2, 4, sizeof(MeshInstance), offsetof(MeshInstance, axisX), true);
    FloatAttribute(3, 4, sizeof(MeshInstance), offsetof(MeshInstance, axisY), true);
    FloatAttribute(4, 4, sizeof(MeshInstance), offsetof(MeshInstance, axisZ), true);
    FloatAttribute(5, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), true);
}

// Each frame's data goes into fresh storage, so the driver never waits for last frame's draws.
template <class T>
void Stream(GLenum target, GLuint buffer, const std::vector<T>& items) {
    glBindBuffer(target, buffer);
    // The storage is replaced but the buffer keeps its name, so the vertex arrays that refer to it
    // need no new set-up.
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)),
                 items.empty() ? nullptr : items.data(), GL_STREAM_DRAW);
}

}  // namespace

// GL ignores the name 0 in these delete calls. That covers a renderer whose Init did not get as
// far as the meshes, and the outline and see-through entries, whose `vertices` stays 0 because
// _shapes owns the shared buffer.
GlRenderer::~GlRenderer() {
    auto release = [](InstancedMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.instances);
    };
    for (InstancedMesh& mesh : _shapes) {
        release(mesh);
    }
    for (InstancedMesh& mesh : _outlines) {
        release(mesh);
    }
    for (InstancedMesh& mesh : _seeThrough) {
        release(mesh);
    }
    release(_shadows);
    release(_particles);
    glDeleteVertexArrays(1, &_trailArray);
    glDeleteBuffers(1, &_trailVertices);
    glDeleteVertexArrays(1, &_skyArray);
}

// Programs come first, so a shader failure returns before any buffer or vertex array has been
// made.
bool GlRenderer::Init(std::string& error) {
    if (!BuildPrograms(error)) {
        return false;
    }
    BuildMeshes();
    return true;
}

bool GlRenderer::BuildPrograms(std::string& error) {
    // The chain stops at the first program that fails, so `error` describes that one.
    if (!_meshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !_shadowProgram.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !_particleProgram.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !_trailProgram.Build("trail", shaders::kTrailVertex, shaders::kTrailFragment, error) ||
        !_skyProgram.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) {
        return false;
    }
    const GlProgram& m = _meshProgram;
    // Filled by position: the order here must match the fields of LightingUniforms, since all of
    // them are ints and a swap would still compile.
    _mesh = {m.Location("uViewProjection"), m.Location("uSunDirection"),
             m.Location("uSkyAmbient"),     m.Location("uLit"),
             m.Location("uSeeThrough"),     m.Location("uFogColor"),
             m.Location("uFogRange"),       m.Location("uCameraPosition")};
    // Uniforms keep their values in the program: the light that never changes is set once.
    m.Use();
    GlProgram::Set(m.Location("uSunColor"), kSunColor);
    GlProgram::Set(m.Location("uGroundAmbient"), kGroundBounce);
    auto fog = [](const GlProgram& p) -> FogUniforms {
        return {p.Location("uViewProjection"), p.Location("uFogColor"), p.Location("uFogRange"),
                p.Location("uCameraPosition")};
    };
    _particle = fog(_particleProgram);
    _trail = fog(_trailProgram);
    _particleRight = _particleProgram.Location("uCameraRight");
    _particleUp = _particleProgram.Location("uCameraUp");
    _shadowViewProjection = _shadowProgram.Location("uViewProjection");
    _skyForward = _skyProgram.Location("uForward");
    _skyRight = _skyProgram.Location("uRight");
    _skyUp = _skyProgram.Location("uUp");
    _skyTanHalfFov = _skyProgram.Location("uTanHalfFov");
    _skyTop = _skyProgram.Location("uSkyTop");
    _skyHorizon = _skyProgram.Location("uSkyHorizon");
    _skyFog = _skyProgram.Location("uFogColor");
    return true;
}

// Each shape gets one static vertex buffer and three vertex arrays over it, for the solid, outline
// and see-through lists. Each array has its own instance buffer, so the three lists can differ in
// length and are drawn without setting attributes again.
void GlRenderer::BuildMeshes() {
    for (std::size_t shape = 0; shape < kMeshShapeCount; ++shape) {
        std::vector<MeshVertex> triangles = BuildPrimitive(static_cast<MeshShape>(shape));
        GLuint vertices = NewBuffer(GL_ARRAY_BUFFER, triangles.size() * sizeof(MeshVertex), triangles.data(),
                                    GL_STATIC_DRAW);
        for (InstancedMesh* mesh : {&_shapes[shape], &_outlines[shape], &_seeThrough[shape]}) {
            glGenVertexArrays(1, &mesh->vertexArray);
            // The array has to be bound before MeshLayout, which records the attributes into
            // whichever one is current.
            glBindVertexArray(mesh->vertexArray);
            mesh->instances = NewBuffer(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
            mesh->vertexCount = static_cast<int>(triangles.size());
            MeshLayout(vertices, mesh->instances);
        }
        _shapes[shape].vertices = vertices;  // the others share it; only one owner deletes it
    }

    std::vector<MeshVertex> quad = BuildGroundQuad();
    glGenVertexArrays(1, &_shadows.vertexArray);
    glBindVertexArray(_shadows.vertexArray);
    _shadows.vertices =
        NewBuffer(GL_ARRAY_BUFFER, quad.size() * sizeof(MeshVertex), quad.data(), GL_STATIC_DRAW);
    _shadows.instances = NewBuffer(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
    _shadows.vertexCount = static_cast<int>(quad.size());
    MeshLayout(_shadows.vertices, _shadows.instances);

    // Two triangles covering the square from -1 to 1: twelve floats, two per corner, give the six
    // vertices counted below.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &_particles.vertexArray);
    glBindVertexArray(_particles.vertexArray);
    _particles.vertices = NewBuffer(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    _particles.vertexCount = 6;
    // Set while the corner buffer is still bound; the next NewBuffer binds the instance buffer,
    // which locations 1 to 3 then read.
    FloatAttribute(0, 2, 2 * sizeof(float), 0, false);
    _particles.instances = NewBuffer(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
    // Four floats are read from each of these offsets, so a change to the fields of
    // ParticleInstance has to keep four in a row there.
    FloatAttribute(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, position), true);
    FloatAttribute(2, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), true);
    FloatAttribute(3, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, stretch), true);

    glGenVertexArrays(1, &_trailArray);
    glBindVertexArray(_trailArray);
    _trailVertices = NewBuffer(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
    // Trails are plain triangles, so both attributes advance per vertex and there is no instance
    // buffer.
    FloatAttribute(0, 3, sizeof(TrailVertex), offsetof(TrailVertex, position), false);
    FloatAttribute(1, 4, sizeof(TrailVertex), offsetof(TrailVertex, color), false);

    glGenVertexArrays(1, &_skyArray);  // the sky needs no buffers, but a core context needs an array
    glBindVertexArray(0);
}

// Every list is sent and counted, even an empty one, so a shape that has left the scene gets a
// count of 0 and is not drawn from old data. The array buffer binding is not part of a vertex
// array, so none needs to be bound here.
void GlRenderer::Upload(const FrameBatch& batch) {
    for (std::size_t shape = 0; shape < kMeshShapeCount; ++shape) {
        Stream(GL_ARRAY_BUFFER, _shapes[shape].instances, batch.meshes[shape]);
        _shapes[shape].instanceCount = static_cast<int>(batch.meshes[shape].size());
        Stream(GL_ARRAY_BUFFER, _outlines[shape].instances, batch.outlines[shape]);
        _outlines[shape].instanceCount = static_cast<int>(batch.outlines[shape].size());
        Stream(GL_ARRAY_BUFFER, _seeThrough[shape].instances, batch.seeThrough[shape]);
        _seeThrough[shape].instanceCount = static_cast<int>(batch.seeThrough[shape].size());
    }
    Stream(GL_ARRAY_BUFFER, _shadows.instances, batch.shadows);
    _shadows.instanceCount = static_cast<int>(batch.shadows.size());
    Stream(GL_ARRAY_BUFFER, _particles.instances, batch.particles);
    _particles.instanceCount = static_cast<int>(batch.particles.size());
    Stream(GL_ARRAY_BUFFER, _trailVertices, batch.trailTriangles);
    _trailVertexCount = static_cast<int>(batch.trailTriangles.size());
}

void GlRenderer::Draw(const FrameBatch& batch) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(batch);
    DrawMeshes(batch);
    DrawShadows(batch);
    DrawSeeThrough();
    DrawTrails(batch);
    DrawParticles(batch);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving writes off after the blended passes would keep a
    // later depth clear from taking effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Sets neither program nor blend, depth or culling state; the calling pass must have done so.
void GlRenderer::DrawInstanced(const InstancedMesh& mesh) {
    if (mesh.instanceCount == 0) {
        return;
    }
    glBindVertexArray(mesh.vertexArray);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, mesh.instanceCount);
}

// Writes to the current program, so the caller must have called Use on the program these locations
// came from.
void GlRenderer::SetFog(const FogUniforms& uniforms, const FrameBatch& batch) const {
    GlProgram::SetMatrix(uniforms.viewProjection, batch.camera.viewProjection.data());
    GlProgram::Set(uniforms.fogColor, Rgb(batch.environment.fogColor));
    GlProgram::Set(uniforms.fogRange, Vec2{batch.environment.fogStart, batch.environment.fogEnd});
    GlProgram::Set(uniforms.camera, batch.camera.position);
}

void GlRenderer::DrawSky(const FrameBatch& batch) {
    const CameraView& camera = batch.camera;
    // With depth neither tested nor written, the buffer keeps its cleared value and the world can
    // draw over the sky everywhere.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    _skyProgram.Use();
    GlProgram::Set(_skyForward, camera.forward);
    GlProgram::Set(_skyRight, camera.right);
    GlProgram::Set(_skyUp, camera.up);
    // The horizontal half-extent is the vertical one widened by the aspect: 0.5 at an aspect of 2
    // gives {1.0, 0.5}.
    GlProgram::Set(_skyTanHalfFov, Vec2{camera.tanHalfFov * camera.aspect, camera.tanHalfFov});
    GlProgram::Set(_skyTop, Rgb(batch.environment.skyTop));
    GlProgram::Set(_skyHorizon, Rgb(batch.environment.skyHorizon));
    GlProgram::Set(_skyFog, Rgb(batch.environment.fogColor));
    glBindVertexArray(_skyArray);
    // One triangle; _skyArray has no attributes enabled, so the vertex shader gets no buffer data.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawMeshes(const FrameBatch& batch) {
    const SceneEnvironment& environment = batch.environment;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the primitives' winding in the scene's left-handed view
    _meshProgram.Use();
    SetFog({_mesh.viewProjection, _mesh.fogColor, _mesh.fogRange, _mesh.camera}, batch);
    GlProgram::Set(_mesh.sunDirection, batch.sunDirection);
    // Ambient light follows the sky colours above a fixed floor. A channel of 0.5 at the top and
    // 0.7 at the horizon gives 1.2 * 0.3 + 0.12 = 0.48, and a black sky still leaves 0.12.
    Vec3 sky = (Rgb(environment.skyTop) + Rgb(environment.skyHorizon)) * 0.3f;
    GlProgram::Set(_mesh.skyAmbient, sky + Vec3{0.12f, 0.12f, 0.12f});

    // Both are set again each frame because the outline pass leaves lit at 0 and DrawSeeThrough
    // leaves seeThrough at 1.
    GlProgram::Set(_mesh.lit, 1.0f);
    GlProgram::Set(_mesh.seeThrough, 0.0f);
    glCullFace(GL_BACK);
    for (const InstancedMesh& mesh : _shapes) {
        DrawInstanced(mesh);
    }
    // The grown copies seen from inside: only the rim round the mesh stays visible.
    GlProgram::Set(_mesh.lit, 0.0f);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A positive offset pushes the outlines away from the viewer. Without it, GL_LEQUAL would let
    // an outline, drawn later, overwrite a mesh at equal depth.
    glPolygonOffset(kOutlineDepthOffset, kOutlineDepthOffset);
    for (const InstancedMesh& mesh : _outlines) {
        DrawInstanced(mesh);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void GlRenderer::DrawShadows(const FrameBatch& batch) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows are still tested against the depth of the opaque meshes, as DrawMeshes left the test
    // on, but leave no depth of their own that could hide later blended draws.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _shadowProgram.Use();
    GlProgram::SetMatrix(_shadowViewProjection, batch.camera.viewProjection.data());
    DrawInstanced(_shadows);
}

// Over the opaque world and its shadows, tested against its depth but not writing it, so what
// the faded mesh hides shows through it. The mesh program keeps the uniforms the opaque pass
// set.
void GlRenderer::DrawSeeThrough() {
    _meshProgram.Use();
    // The outline pass left this at 0.
    GlProgram::Set(_mesh.lit, 1.0f);
    GlProgram::Set(_mesh.seeThrough, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const InstancedMesh& mesh : _seeThrough) {
        DrawInstanced(mesh);
    }
    // Trails and particles set no culling of their own, so turning it off here lets their
    // triangles show from either side.
    glDisable(GL_CULL_FACE);
}

// Relies on DrawSeeThrough for its state: alpha blending on, depth tested but not written, culling
// off.
void GlRenderer::DrawTrails(const FrameBatch& batch) {
    if (_trailVertexCount == 0) {
        return;
    }
    _trailProgram.Use();
    SetFog(_trail, batch);
    glBindVertexArray(_trailArray);
    glDrawArrays(GL_TRIANGLES, 0, _trailVertexCount);
}

// Uses the same inherited state as the trails. Because trails write no depth, a particle behind
// one is still drawn, blended over it.
void GlRenderer::DrawParticles(const FrameBatch& batch) {
    _particleProgram.Use();
    SetFog(_particle, batch);
    GlProgram::Set(_particleRight, batch.camera.right);
    GlProgram::Set(_particleUp, batch.camera.up);
    // With no particles this returns without drawing; the uniforms set above are then simply
    // unused.
    DrawInstanced(_particles);
}

}  // namespace th
