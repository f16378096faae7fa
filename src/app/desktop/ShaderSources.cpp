/*
 * Holds the GLSL text of the drawing passes as vertex and fragment pairs, with the parts that
 * several of them need spliced in by joining adjacent string literals. A vertex body's outputs
 * must match its partner's inputs by name and type, or the program will not link. Mesh and shadow
 * shaders place a mesh through per-instance axes, particles build their own quads, trails arrive
 * already in world space, and the sky needs no vertex input. Passes that fade with distance hand
 * the world position on as vWorld, because fog is worked out per fragment.
 */
#include "app/desktop/ShaderSources.h"

// Distance fog shared by every pass that draws into the world.
#define TH_FOG_UNIFORMS "uniform vec3 uFogColor;\nuniform vec2 uFogRange;\nuniform vec3 uCameraPosition;\n"
// Fog grows linearly from uFogRange.x to uFogRange.y: with a range of 10 to 50, a point 30 away
// gets (30 - 10) / 40 = 0.5, half its own colour and half fog. The lower bound on the span avoids
// a division by zero when both ends are equal. The function reads the fog uniforms, so
// TH_FOG_UNIFORMS has to come earlier in the same shader text.
#define TH_FOG_FUNCTION                                                                           \
    "vec3 Fogged(vec3 color, vec3 world) {\n"                                                     \
    "    float span = max(uFogRange.y - uFogRange.x, 0.001);\n"                                   \
    "    float fog = clamp((distance(world, uCameraPosition) - uFogRange.x) / span, 0.0, 1.0);\n" \
    "    return mix(color, uFogColor, fog);\n"                                                    \
    "}\n"

// The instance's world placement: three axis columns with the translation in their w.
#define TH_INSTANCE_INPUTS                   \
    "layout(location = 2) in vec4 aAxisX;\n" \
    "layout(location = 3) in vec4 aAxisY;\n" \
    "layout(location = 4) in vec4 aAxisZ;\n" \
    "layout(location = 5) in vec4 aColor;\n"
// Normals are divided by each axis's squared length, which for perpendicular axes equals the
// inverse transpose and keeps them upright on unevenly scaled meshes. An axis (2, 0, 0) with n.x =
// 1 gives 2 / 4 = 0.5, so a stretched direction counts for less. Each axis must have a length
// above zero. The result is not of unit length; the fragment shader normalises it.
#define TH_INSTANCE_FUNCTIONS                                                                       \
    "vec3 InstanceWorld(vec3 p) {\n"                                                                \
    "    return aAxisX.xyz * p.x + aAxisY.xyz * p.y + aAxisZ.xyz * p.z + vec3(aAxisX.w, aAxisY.w, " \
    "aAxisZ.w);\n"                                                                                  \
    "}\n"                                                                                           \
    "vec3 InstanceNormal(vec3 n) {\n"                                                               \
    "    return aAxisX.xyz * (n.x / dot(aAxisX.xyz, aAxisX.xyz)) +\n"                               \
    "           aAxisY.xyz * (n.y / dot(aAxisY.xyz, aAxisY.xyz)) +\n"                               \
    "           aAxisZ.xyz * (n.z / dot(aAxisZ.xyz, aAxisZ.xyz));\n"                                \
    "}\n"

namespace th::shaders {

// Locations 0 and 1 are read from the mesh and 2 to 5 from the instance, so the vertex array setup
// has to follow these numbers. The world position is computed once and used both for the
// projection and, through vWorld, for the fog.
const char* const kMeshVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n" TH_INSTANCE_INPUTS
    "uniform mat4 uViewProjection;\n"
    "out vec3 vNormal;\n"
    "out vec3 vWorld;\n"
    "out vec4 vColor;\n" TH_INSTANCE_FUNCTIONS
    "void main() {\n"
    "    vWorld = InstanceWorld(aPosition);\n"
    "    vNormal = InstanceNormal(aNormal);\n"
    "    vColor = aColor;\n"
    "    gl_Position = uViewProjection * vec4(vWorld, 1.0);\n"
    "}\n";

// Hemisphere ambient (sky above, warm bounce below) plus one sun; `uLit` 0 draws the plain
// colour (outlines); `uSeeThrough` 1 takes the instance colour's alpha, else it is opaque.
const char* const kMeshFragment =
    "in vec3 vNormal;\n"
    "in vec3 vWorld;\n"
    "in vec4 vColor;\n"
    "uniform vec3 uSunDirection;\n"
    "uniform vec3 uSunColor;\n"
    "uniform vec3 uSkyAmbient;\n"
    "uniform vec3 uGroundAmbient;\n"
    "uniform float uLit;\n"
    "uniform float uSeeThrough;\n" TH_FOG_UNIFORMS "out vec4 fragColor;\n" TH_FOG_FUNCTION
    "void main() {\n"
    "    vec3 n = normalize(vNormal);\n"
    "    float sun = max(dot(n, uSunDirection), 0.0);\n"
    "    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);\n"
    "    vec3 lit = vColor.rgb * (ambient + uSunColor * sun);\n"
    "    fragColor = vec4(Fogged(mix(vColor.rgb, lit, uLit), vWorld), mix(1.0, vColor.a, uSeeThrough));\n"
    "}\n";

// Uses the same attribute locations as kMeshVertex. Doubling the mesh's own x and z turns a
// half-width of 0.5 into 1, so vDisc measures the distance from the centre in radii however the
// instance is scaled.
const char* const kShadowVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n" TH_INSTANCE_INPUTS
    "uniform mat4 uViewProjection;\n"
    "out vec2 vDisc;\n"
    "out vec4 vColor;\n" TH_INSTANCE_FUNCTIONS
    "void main() {\n"
    "    vDisc = aPosition.xz * 2.0;\n"
    "    vColor = aColor;\n"
    "    gl_Position = uViewProjection * vec4(InstanceWorld(aPosition), 1.0);\n"
    "}\n";

// Full strength up to 0.35 of the radius, then a smooth fall to nothing at the rim: at 0.675,
// midway, half the alpha is left. Beyond 1 the alpha is 0, so a square mesh still shows a round
// disc. The softness is carried by alpha alone and needs blending switched on.
const char* const kShadowFragment =
    "in vec2 vDisc;\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float edge = 1.0 - smoothstep(0.35, 1.0, length(vDisc));\n"
    "    fragColor = vec4(vColor.rgb, vColor.a * edge);\n"
    "}\n";

// Without stretch the quad is spanned by the camera's right and up vectors, so it faces the
// viewer. With stretch it runs along that vector and turns its width towards the camera. For
// corners at -1 and 1, a size of 0.2 and a stretch of length 1 give a half-length of 0.5 + 0.1 =
// 0.6 and a half-width of 0.1. Seen end on, the cross product vanishes, so uCameraRight stands in
// for the side instead of a division by zero.
const char* const kParticleVertex =
    "layout(location = 0) in vec2 aCorner;\n"
    "layout(location = 1) in vec4 aPositionSize;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec4 aStretch;\n"
    "uniform mat4 uViewProjection;\n"
    "uniform vec3 uCameraRight;\n"
    "uniform vec3 uCameraUp;\n"
    "uniform vec3 uCameraPosition;\n"
    "out vec2 vCorner;\n"
    "out vec3 vWorld;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vec3 centre = aPositionSize.xyz;\n"
    "    float size = aPositionSize.w * 0.5;\n"
    "    float streak = length(aStretch.xyz);\n"
    "    vec3 world;\n"
    "    if (streak > 0.0001) {\n"
    "        vec3 along = aStretch.xyz / streak;\n"
    "        vec3 side = cross(along, uCameraPosition - centre);\n"
    "        float sideLength = length(side);\n"
    "        side = sideLength > 0.00001 ? side / sideLength : uCameraRight;\n"
    "        world = centre + along * (aCorner.y * (streak * 0.5 + size)) + side * (aCorner.x * size);\n"
    "    } else {\n"
    "        world = centre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * size;\n"
    "    }\n"
    "    vCorner = aCorner;\n"
    "    vWorld = world;\n"
    "    vColor = aColor;\n"
    "    gl_Position = uViewProjection * vec4(world, 1.0);\n"
    "}\n";

// Opacity is full within half the corner distance and gone at 1, which hides the quad's corners at
// about 1.41. A stretched particle becomes a soft ellipse, since vCorner stretches with the quad.
// Fog changes the colour only, never the alpha.
const char* const kParticleFragment =
    "in vec2 vCorner;\n"
    "in vec3 vWorld;\n"
    "in vec4 vColor;\n" TH_FOG_UNIFORMS "out vec4 fragColor;\n" TH_FOG_FUNCTION
    "void main() {\n"
    "    float soft = 1.0 - smoothstep(0.5, 1.0, length(vCorner));\n"
    "    fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a * soft);\n"
    "}\n";

// Positions go straight to the projection with no instance placement, so the vertices must already
// be in world space.
const char* const kTrailVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec4 aColor;\n"
    "uniform mat4 uViewProjection;\n"
    "out vec3 vWorld;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vWorld = aPosition;\n"
    "    vColor = aColor;\n"
    "    gl_Position = uViewProjection * vec4(aPosition, 1.0);\n"
    "}\n";

// Alpha passes through untouched, so a ribbon's fading has to be in its vertex colours already.
const char* const kTrailFragment =
    "in vec3 vWorld;\n"
    "in vec4 vColor;\n" TH_FOG_UNIFORMS "out vec4 fragColor;\n" TH_FOG_FUNCTION
    "void main() {\n"
    "    fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a);\n"
    "}\n";

// The triangle covers the screen from vertex ids alone (no buffers); it sits on the far plane.
const char* const kSkyVertex =
    "out vec2 vNdc;\n"
    "void main() {\n"
    "    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    vNdc = corner * 2.0 - 1.0;\n"
    "    gl_Position = vec4(vNdc, 1.0, 1.0);\n"
    "}\n";

// Above the horizon the horizon colour rises into the top colour; below it sinks into the fog.
const char* const kSkyFragment =
    "in vec2 vNdc;\n"
    "uniform vec3 uForward;\n"
    "uniform vec3 uRight;\n"
    "uniform vec3 uUp;\n"
    "uniform vec2 uTanHalfFov;\n"
    "uniform vec3 uSkyTop;\n"
    "uniform vec3 uSkyHorizon;\n"
    "uniform vec3 uFogColor;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec3 ray = normalize(uForward + uRight * (vNdc.x * uTanHalfFov.x) + uUp * (vNdc.y * "
    "uTanHalfFov.y));\n"
    "    vec3 above = mix(uSkyHorizon, uSkyTop, pow(clamp(ray.y, 0.0, 1.0), 0.6));\n"
    "    vec3 below = mix(uSkyHorizon, uFogColor, clamp(-ray.y * 4.0, 0.0, 1.0));\n"
    "    fragColor = vec4(ray.y >= 0.0 ? above : below, 1.0);\n"
    "}\n";

}  // namespace th::shaders
