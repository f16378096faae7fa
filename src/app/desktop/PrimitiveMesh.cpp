#include "app/desktop/PrimitiveMesh.h"

#include <cmath>
#include <functional>

namespace th {

namespace {

constexpr int kSegments = 12;  // around: few enough to read as low-poly facets
constexpr int kRings = 6;      // pole to pole on spheres and capsule caps

// Corners are not shared between triangles: each is stored again with its own face's normal, which
// is what gives the flat facets.
void AddTriangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 normal = Cross(b - a, c - a).Normalized();
    if (normal.SquaredLength() == 0) {
        return;  // degenerate at a pole
    }
    for (Vec3 p : {a, b, c}) {
        out.push_back({{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}});
    }
}

// Two triangles; `a b c d` go round the quad so that its normal is (b - a) x (d - a).
void AddQuad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    AddTriangle(out, a, b, c);
    AddTriangle(out, a, c, d);
}

// Angle 0 points along +z and a quarter turn along +x.
Vec3 Around(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

// `length` along axis 0 (x), 1 (y) or 2 (z). Spelt out member by member: indexing past &v.x
// is undefined, and clang's optimiser (the web build's) then drops half the box's faces.
Vec3 AlongAxis(int axis, float length) {
    return {axis == 0 ? length : 0, axis == 1 ? length : 0, axis == 2 ? length : 0};
}

void BuildBox(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            // Face with outward normal `side` along `axis`; u, v span it with u x v = normal.
            Vec3 n = AlongAxis(axis, side);
            Vec3 u = AlongAxis((axis + 1) % 3, 1);
            Vec3 v = AlongAxis((axis + 2) % 3, 1);
            if (side < 0) {
                std::swap(u, v);
            }
            Vec3 c = n * h;
            AddQuad(out, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h);
        }
    }
}

// A surface of revolution through profile points (radius, height), bottom to top.
void BuildRevolved(std::vector<MeshVertex>& out, const std::vector<std::pair<float, float>>& profile) {
    // Each pair of neighbouring profile points makes a band of 12 quads. Where one radius is 0,
    // two corners meet on the axis and AddTriangle drops the empty half: the cylinder's two discs
    // give 12 triangles each and its wall 24.
    for (int s = 0; s < kSegments; ++s) {
        float a0 = 2 * kPi * s / kSegments;
        float a1 = 2 * kPi * (s + 1) / kSegments;
        for (std::size_t i = 1; i < profile.size(); ++i) {
            auto [r0, y0] = profile[i - 1];
            auto [r1, y1] = profile[i];
            Vec3 p00 = Around(a0, r0, y0), p10 = Around(a1, r0, y0);
            Vec3 p01 = Around(a0, r1, y1), p11 = Around(a1, r1, y1);
            AddTriangle(out, p00, p10, p11);
            AddTriangle(out, p00, p11, p01);
        }
    }
}

// A quarter of an ellipse in four points, 30 degrees apart. The bottom cap runs from its pole to
// its widest ring and the top cap from its widest ring to its pole, so both rise.
std::vector<std::pair<float, float>> Cap(float centreY, float radius, float height, bool top) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i <= kRings / 2; ++i) {
        float t = static_cast<float>(i) / (kRings / 2);
        float angle = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        points.emplace_back(std::cos(angle) * radius, centreY + std::sin(angle) * height);
    }
    return points;
}

}  // namespace

std::vector<MeshVertex> BuildPrimitive(MeshShape shape) {
    std::vector<MeshVertex> out;
    switch (shape) {
        case MeshShape::Box:
            BuildBox(out);
            break;
        case MeshShape::Sphere: {
            std::vector<std::pair<float, float>> profile;
            for (int i = 0; i <= kRings; ++i) {
                float angle = -kPi / 2 + kPi * i / kRings;
                profile.emplace_back(std::cos(angle) * 0.5f, std::sin(angle) * 0.5f);
            }
            BuildRevolved(out, profile);
            break;
        }
        case MeshShape::Cylinder:
            // Two points at the same height make a flat disc, from the axis to the rim or back.
            BuildRevolved(out, {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}});
            break;
        case MeshShape::Cone:
            BuildRevolved(out, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
            break;
        case MeshShape::Capsule: {
            // The caps span -0.5 to -0.25 and 0.25 to 0.5; joining the two lists makes the
            // straight wall between them. At double height a cap's 0.25 becomes 0.5, equal to its
            // radius.
            auto profile = Cap(-0.25f, 0.5f, 0.25f, false);
            auto top = Cap(0.25f, 0.5f, 0.25f, true);
            profile.insert(profile.end(), top.begin(), top.end());
            BuildRevolved(out, profile);
            break;
        }
    }
    return out;
}

std::vector<MeshVertex> BuildGroundQuad() {
    std::vector<MeshVertex> out;
    // The first edge runs along +z and the last corner lies along +x from the start; z x x = y, so
    // the quad faces up.
    AddQuad(out, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return out;
}

}  // namespace th
