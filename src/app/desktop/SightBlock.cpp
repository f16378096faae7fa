#include "app/desktop/SightBlock.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

// Into the box's own space, whatever the axes (a ruin's are sheared): rows of the inverse are
// the cross products of the other two axes over the determinant.
bool ToLocal(const Affine& world, Vec3 p, Vec3& local) {
    const Vec3 yz = Cross(world.y, world.z), zx = Cross(world.z, world.x), xy = Cross(world.x, world.y);
    const float determinant = Dot(world.x, yz);
    if (!(std::abs(determinant) > 1e-12f)) {
        return false;
    }
    const Vec3 d = p - world.t;
    local = Vec3{Dot(yz, d), Dot(zx, d), Dot(xy, d)} / determinant;
    return true;
}

}  // namespace

bool BlocksSight(const Affine& world, Vec3 from, Vec3 to) {
    // Most meshes are nowhere near the line: a sphere round the box says so cheaply (the
    // square of half the sum of the axes' lengths is at most three quarters of the sum of their
    // squares, so no square root is taken).
    const float radiusSquared =
        0.75f * (world.x.SquaredLength() + world.y.SquaredLength() + world.z.SquaredLength());
    const Vec3 line = to - from;
    const float lengthSquared = line.SquaredLength();
    const float along = lengthSquared > 0 ? Clamp01(Dot(world.t - from, line) / lengthSquared) : 0;
    if ((from + line * along - world.t).SquaredLength() > radiusSquared) {
        return false;
    }
    Vec3 a, b;
    if (!ToLocal(world, from, a) || !ToLocal(world, to, b)) {
        return false;
    }
    // The slabs of the box, clipping the segment's parameter range.
    float enter = 0, leave = 1;
    const float starts[3] = {a.x, a.y, a.z};
    const float moves[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(moves[axis]) < 1e-9f) {
            if (std::abs(starts[axis]) > 0.5f) {
                return false;
            }
            continue;
        }
        float t0 = (-0.5f - starts[axis]) / moves[axis];
        float t1 = (0.5f - starts[axis]) / moves[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

}  // namespace th
