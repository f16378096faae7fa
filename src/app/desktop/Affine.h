#pragma once

#include "platform/core/Math.h"

namespace th {

// A 3D affine transform as three axis columns and a translation: the world matrix of a drawn
// mesh. Rotation times scale only (no shear), which is all the scene's transforms produce.
struct Affine {
    Vec3 x{1, 0, 0};
    Vec3 y{0, 1, 0};
    Vec3 z{0, 0, 1};
    Vec3 t;

    static Affine Translation(Vec3 offset) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, offset}; }
    // The rotation's matrix straight from the quaternion (the renderer builds thousands a frame).
    static Affine FromPose(Vec3 position, Quat rotation, Vec3 scale) {
        const Quat& q = rotation;
        float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        float s = lengthSquared > 0 ? 2 / lengthSquared : 0;
        float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
        float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
        float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
        return {Vec3{1 - yy - zz, xy + wz, xz - wy} * scale.x, Vec3{xy - wz, 1 - xx - zz, yz + wx} * scale.y,
                Vec3{xz + wy, yz - wx, 1 - xx - yy} * scale.z, position};
    }
    // A rotation about `pivot`.
    static Affine RotationAbout(Vec3 pivot, Quat rotation) {
        Affine r = FromPose({}, rotation, Vec3::One());
        r.t = pivot - r.ApplyVector(pivot);
        return r;
    }

    Vec3 ApplyVector(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 Apply(Vec3 p) const { return ApplyVector(p) + t; }
    Affine operator*(const Affine& o) const {
        return {ApplyVector(o.x), ApplyVector(o.y), ApplyVector(o.z), Apply(o.t)};
    }
    // Exact inverse of a rotation-times-scale transform.
    Affine Inverse() const;
};

}  // namespace th
