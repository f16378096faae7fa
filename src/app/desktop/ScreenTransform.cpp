/*
 * Builds, chains and inverts 2D affine maps. About and Invert both settle the linear part first,
 * with no shift, then use Apply to find the shift that puts a known point where it belongs.
 */
#include "app/desktop/ScreenTransform.h"

#include <cmath>

namespace th {

// With y pointing down, an anticlockwise turn takes the x axis to (cos, -sin).
ScreenTransform ScreenTransform::About(Vec2 pivot, float radians, Vec2 scale) {
    const float cosine = std::cos(radians), sine = std::sin(radians);
    ScreenTransform m{cosine * scale.x, -sine * scale.x, sine * scale.y, cosine * scale.y, 0, 0};
    const Vec2 moved = m.Apply(pivot);
    // Shifts the pivot back onto itself: a half turn moves (10, 0) to (-10, 0), so tx becomes 20.
    m.tx = pivot.x - moved.x;
    m.ty = pivot.y - moved.y;
    return m;
}

ScreenTransform ScreenTransform::operator*(const ScreenTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool ScreenTransform::Invert(ScreenTransform& inverse) const {
    const float determinant = a * d - b * c;
    // Written as a negation so that NaN fails too; `inverse` is then left untouched.
    if (!(std::abs(determinant) > 1e-12f)) {
        return false;
    }
    const float k = 1 / determinant;
    inverse = {d * k, -b * k, -c * k, a * k, 0, 0};
    const Vec2 back = inverse.Apply({tx, ty});
    inverse.tx = -back.x;
    inverse.ty = -back.y;
    return true;
}

}  // namespace th
