#include "app/desktop/Affine.h"

namespace th {

Affine Affine::Inverse() const {
    // For M = R * S the inverse is S^-1 * R^T: row i of the inverse is column i over its squared length.
    auto row = [](Vec3 column) {
        float lengthSquared = column.SquaredLength();
        return lengthSquared > 1e-20f ? column / lengthSquared : Vec3{};
    };
    Vec3 r0 = row(x), r1 = row(y), r2 = row(z);
    Affine inverse{{r0.x, r1.x, r2.x}, {r0.y, r1.y, r2.y}, {r0.z, r1.z, r2.z}, {}};
    inverse.t = -inverse.ApplyVector(t);
    return inverse;
}

}  // namespace th
