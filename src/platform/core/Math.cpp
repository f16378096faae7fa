#include "platform/core/Math.h"

#include <algorithm>

namespace th {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // A quaternion stores half the turn: 90 degrees about up gives (0, 0.707, 0, 0.707).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, Vec3::Up()) * AngleAxis(degrees.x, Vec3::Right()) *
           AngleAxis(degrees.z, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SquaredLength() == 0) {
        return Identity();
    }
    Vec3 r = Cross(up, f);
    if (r.SquaredLength() < 1e-12f) {
        // Looking straight along `up`: any right axis perpendicular to f will do.
        r = Cross(std::abs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    }
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch solves first for a component that is large, which keeps the divisor s away from
    // zero. A half turn about up has trace -1 and m11 = 1, so it takes the m11 branch with s = 4
    // and y = 1.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

namespace {
constexpr float kSameRotationAbove = 1.0f - 1e-6f;  // arc cosines this close to 1 are no turn
}  // namespace

float Angle(Quat a, Quat b) {
    float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > kSameRotationAbove ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

namespace {
constexpr float kStraightBlendAbove = 0.9995f;  // cosines this close to 1 blend along the chord

// b on a's side of the sphere (d = Dot(a, b), not negative); theta = acos(d), needed only
// beyond the straight blend.
Quat SlerpSameSide(Quat a, Quat b, float d, float theta, float t) {
    if (d > kStraightBlendAbove) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quat Negated(Quat q) {
    return {-q.x, -q.y, -q.z, -q.w};
}
}  // namespace

Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    if (d < 0) {
        b = Negated(b);
        d = -d;
    }
    return SlerpSameSide(a, b, d, d > kStraightBlendAbove ? 0.0f : std::acos(d), t);
}

// Angle() and Slerp() in one: the arc's cosine and its arccosine are worked out once.
Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float d = Dot(from, to);
    Quat near = to;
    if (d < 0) {
        near = Negated(to);
        d = -d;
    }
    if (d > kSameRotationAbove) {
        return to;
    }
    float theta = std::acos(d);
    float angle = 2.0f * theta * kRadToDeg;
    return SlerpSameSide(from, near, d, theta, std::min(1.0f, maxDegrees / angle));
}

}  // namespace th
