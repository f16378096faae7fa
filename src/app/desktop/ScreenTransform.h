#pragma once

#include "platform/core/Math.h"

namespace th {

// A 2D affine map of screen pixels (origin top left, y down):
// (x, y) -> (a x + c y + tx, b x + d y + ty). Widgets are laid out as upright rectangles and
// drawn through one of these, which carries their own and their parents' scale and rotation.
struct ScreenTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scaled by `scale` and then turned anticlockwise (as the player sees it) by `radians`, both
    // about `pivot`.
    static ScreenTransform About(Vec2 pivot, float radians, Vec2 scale);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // `o` first, then this.
    ScreenTransform operator*(const ScreenTransform& o) const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // False when the map flattens the plane (a scale of 0), which no point can be found back from.
    bool Invert(ScreenTransform& inverse) const;
};

}  // namespace th
