#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace th {

class Collider;

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct Aabb {
    Vec3 min;
    Vec3 max;
};

inline bool Touch(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// A collider's shape placed in the world: scale is already applied. A capsule is the set of
// points within `radius` of the segment center ± axis * halfSegment.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;  // box
    float radius = 0;  // sphere, capsule
    float halfSegment = 0;

    Vec3 Axis() const { return rotation * Vec3::Up(); }
    Aabb Bounds() const;
    friend bool operator==(const WorldShape&, const WorldShape&) = default;
};

// A collider's shape in its object's space, read once when the collider is registered.
struct LocalShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center;
    Vec3 size;  // box
    float radius = 0;
    float height = 0;  // capsule, caps included
};

LocalShape LocalShapeOf(const Collider& collider);
// Scale follows the usual convention: a sphere takes the largest axis, a capsule's radius the
// larger horizontal axis and its height the vertical one.
WorldShape Place(const LocalShape& local, Vec3 position, Quat rotation, Vec3 scale);

// Exact tests; shapes that merely touch overlap.
bool SphereOverlaps(Vec3 center, float radius, const WorldShape& shape);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace th
