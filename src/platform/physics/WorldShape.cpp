/*
 * Reduces colliders to plain shapes, places them in the world and tests the placed shapes for
 * overlap. A collider first becomes an unscaled local shape; placing it applies position, rotation
 * and scale, and the bounds and overlap tests read only the placed result. Tests with a sphere or
 * capsule compare a squared distance with a squared reach, which avoids square roots, while two
 * boxes are tested by looking for a separating axis. No state is kept between calls.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"

namespace th {

namespace {

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// `local` is in the box's own frame, where the box is centred and axis-aligned.
float SquaredDistanceToLocalBox(Vec3 local, Vec3 halfExtents) {
    // Clamping gives the box point nearest to `local`; a point inside is its own nearest point, so
    // the distance is 0. With half extents of 1, (3, 0, 0) clamps to (1, 0, 0) and gives 4.
    Vec3 clamped{Clamp(local.x, -halfExtents.x, halfExtents.x), Clamp(local.y, -halfExtents.y, halfExtents.y),
                 Clamp(local.z, -halfExtents.z, halfExtents.z)};
    return SquaredDistance(local, clamped);
}

Vec3 ToBoxFrame(Vec3 point, const WorldShape& box) {
    // Rotation keeps lengths, so distances measured in this frame equal world distances. Scale
    // needs no undoing, as it is already in the half extents.
    return box.rotation.Inverse() * (point - box.center);
}

float SquaredDistanceToBox(Vec3 point, const WorldShape& box) {
    return SquaredDistanceToLocalBox(ToBoxFrame(point, box), box.halfExtents);
}

struct Segment {
    Vec3 a, b;
};

// The ends are the centres of the caps, not the tips; the radius is added by the callers.
Segment SegmentOf(const WorldShape& capsule) {
    Vec3 half = capsule.Axis() * capsule.halfSegment;
    return {capsule.center - half, capsule.center + half};
}

float SquaredDistanceToSegment(Vec3 point, Segment s) {
    Vec3 d = s.b - s.a;
    float lengthSq = d.SquaredLength();
    // A capsule no taller than its caps has a segment of zero length; the check avoids dividing by
    // zero and measures from its single point.
    float t = lengthSq > 0 ? Clamp01(Dot(point - s.a, d) / lengthSq) : 0.0f;
    return SquaredDistance(point, s.a + d * t);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
float SquaredDistanceBetweenSegments(Segment s1, Segment s2) {
    // Compared with squared lengths, so a segment shorter than about 1e-6 counts as a point.
    constexpr float kEpsilon = 1e-12f;
    Vec3 d1 = s1.b - s1.a;
    Vec3 d2 = s2.b - s2.a;
    Vec3 r = s1.a - s2.a;
    float a = d1.SquaredLength();
    float e = d2.SquaredLength();
    float f = Dot(d2, r);
    float s = 0;
    float t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        return SquaredDistance(s1.a, s2.a);
    }
    if (a <= kEpsilon) {
        t = Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= kEpsilon) {
            s = Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // `denom` is zero for parallel segments, where no single closest pair exists; starting
            // from s = 0 is then good enough, because t is derived from s below.
            s = denom > kEpsilon ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // A t outside 0..1 is pinned to that end of the second segment, and s must be solved
            // again for the pinned point, or the pair would no longer be the closest.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return SquaredDistance(s1.a + d1 * s, s2.a + d2 * t);
}

// The distance from a box to the points of a segment is convex along the segment, so a
// golden-section search finds its minimum; 40 rounds shrink the interval below float precision.
float SquaredDistanceSegmentToBox(Segment s, const WorldShape& box) {
    constexpr float kInvPhi = 0.6180339887f;
    Vec3 a = ToBoxFrame(s.a, box);
    Vec3 b = ToBoxFrame(s.b, box);
    auto at = [&](float t) { return SquaredDistanceToLocalBox(Lerp(a, b, t), box.halfExtents); };
    float lo = 0;
    float hi = 1;
    // The probes start at about 0.382 and 0.618. With this ratio the probe that survives a round
    // lands where the next round needs one, so each round costs one new distance.
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    // A probe inside the box has distance 0, which nothing can beat, so the search ends early.
    for (int round = 0; round < 40 && f1 > 0 && f2 > 0; ++round) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = at(x2);
        }
    }
    // The probes stay inside the interval, so the ends are measured too, in case the minimum lies
    // on one.
    return std::min({f1, f2, at(0), at(1)});
}

// Separating axis test of two oriented boxes (Gottschalk's 15 axes).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    const Vec3 axesA[3] = {a.rotation * Vec3::Right(), a.rotation * Vec3::Up(), a.rotation * Vec3::Forward()};
    const Vec3 axesB[3] = {b.rotation * Vec3::Right(), b.rotation * Vec3::Up(), b.rotation * Vec3::Forward()};
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    Vec3 offset = b.center - a.center;
    auto separates = [&](Vec3 axis) {
        if (axis.SquaredLength() < 1e-10f) {
            return false;  // parallel edges: the face axes decide
        }
        float ra = 0;
        float rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ea[i] * std::fabs(Dot(axesA[i], axis));
            rb += eb[i] * std::fabs(Dot(axesB[i], axis));
        }
        // The axis need not have unit length: both sides grow with it equally. Two aligned
        // unit-half-extent boxes 3 apart on x are separated (3 > 2); 2 apart they touch (2 > 2
        // fails) and so overlap.
        return std::fabs(Dot(offset, axis)) > ra + rb;
    };
    // One separating axis is proof enough, so the six face axes go first and the nine edge pairs
    // are tried only if none of them separates.
    for (int i = 0; i < 3; ++i) {
        if (separates(axesA[i]) || separates(axesB[i])) {
            return false;
        }
    }
    for (const Vec3& axisA : axesA) {
        for (const Vec3& axisB : axesB) {
            if (separates(Cross(axisA, axisB))) {
                return false;
            }
        }
    }
    return true;
}

bool CapsuleOverlaps(const WorldShape& capsule, const WorldShape& other) {
    Segment segment = SegmentOf(capsule);
    float reach = capsule.radius + other.radius;
    switch (other.kind) {
        case ShapeKind::Sphere:
            return SquaredDistanceToSegment(other.center, segment) <= reach * reach;
        case ShapeKind::Capsule:
            return SquaredDistanceBetweenSegments(segment, SegmentOf(other)) <= reach * reach;
        case ShapeKind::Box:
            // A box has no radius, so only the capsule's counts here.
            return SquaredDistanceSegmentToBox(segment, other) <= capsule.radius * capsule.radius;
    }
    return false;
}

}  // namespace

// A collider of none of the three kinds keeps the defaults, a sphere of radius 0.
LocalShape LocalShapeOf(const Collider& collider) {
    LocalShape local;
    local.center = collider.Center();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        local.kind = ShapeKind::Box;
        local.size = box->Size();
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        local.kind = ShapeKind::Sphere;
        local.radius = sphere->Radius();
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        local.kind = ShapeKind::Capsule;
        local.radius = capsule->Radius();
        local.height = capsule->Height();
    }
    return local;
}

WorldShape Place(const LocalShape& local, Vec3 position, Quat rotation, Vec3 scale) {
    // Sizes use the scale's magnitude but the centre uses its sign, so mirroring moves the offset
    // to the other side without making a size negative. A scale of -2 on x takes a centre of 1 to
    // -2 and a box size of 1 to a half extent of 1.
    Vec3 s = Abs(scale);
    WorldShape shape;
    shape.kind = local.kind;
    shape.center = position + rotation * Scale(scale, local.center);
    shape.rotation = rotation;
    switch (local.kind) {
        case ShapeKind::Box:
            shape.halfExtents = Scale(Abs(local.size), s) * 0.5f;
            break;
        case ShapeKind::Sphere:
            shape.radius = std::fabs(local.radius) * std::max({s.x, s.y, s.z});
            break;
        case ShapeKind::Capsule:
            shape.radius = std::fabs(local.radius) * std::max(s.x, s.z);
            // Height includes the caps: height 2 and radius 0.5 leave a half segment of 0.5.
            // Height 1 with radius 1 would give -0.5, so it is held at 0 and the capsule becomes a
            // sphere.
            shape.halfSegment = std::max(0.0f, std::fabs(local.height) * s.y * 0.5f - shape.radius);
            break;
    }
    return shape;
}

Aabb WorldShape::Bounds() const {
    switch (kind) {
        case ShapeKind::Sphere: {
            Vec3 r{radius, radius, radius};
            return {center - r, center + r};
        }
        case ShapeKind::Capsule: {
            Vec3 half = Abs(Axis() * halfSegment) + Vec3{radius, radius, radius};
            return {center - half, center + half};
        }
        case ShapeKind::Box: {
            Vec3 x = Abs(rotation * Vec3::Right()) * halfExtents.x;
            Vec3 y = Abs(rotation * Vec3::Up()) * halfExtents.y;
            Vec3 z = Abs(rotation * Vec3::Forward()) * halfExtents.z;
            // Each rotated half edge adds its absolute reach per world axis. A box with half
            // extents of 1 turned 45 degrees about y reaches about 1.414 along x and z.
            Vec3 half = x + y + z;
            return {center - half, center + half};
        }
    }
    return {center, center};
}

bool SphereOverlaps(Vec3 center, float radius, const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            float reach = radius + shape.radius;
            return SquaredDistance(center, shape.center) <= reach * reach;
        }
        case ShapeKind::Capsule: {
            float reach = radius + shape.radius;
            return SquaredDistanceToSegment(center, SegmentOf(shape)) <= reach * reach;
        }
        case ShapeKind::Box:
            // A centre inside the box is at distance 0, so it overlaps even with radius 0.
            return SquaredDistanceToBox(center, shape) <= radius * radius;
    }
    return false;
}

// Overlap is symmetric, so arguments are swapped to put the simpler kind first. Once spheres and
// then capsules are handled, only two boxes can remain.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Sphere) {
        return SphereOverlaps(a.center, a.radius, b);
    }
    if (b.kind == ShapeKind::Sphere) {
        return SphereOverlaps(b.center, b.radius, a);
    }
    if (a.kind == ShapeKind::Capsule) {
        return CapsuleOverlaps(a, b);
    }
    if (b.kind == ShapeKind::Capsule) {
        return CapsuleOverlaps(b, a);
    }
    return BoxesOverlap(a, b);
}

}  // namespace th
