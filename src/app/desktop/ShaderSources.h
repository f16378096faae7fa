#pragma once

namespace th::shaders {

// Shader bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00; GlProgram puts the
// version line (and the ES precision) in front, so the same text runs on desktops and phones.

// Lit primitives and their outlines: unit meshes placed by per-instance axes and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Soft discs on the ground under characters.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing particles, stretched along their motion for rain and wind.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Trail ribbons: coloured triangles in world space.
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
// The sky gradient behind everything, from one full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace th::shaders
