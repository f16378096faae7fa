/*
 * Converts vectors, rotations and collision shapes between the engine's types and Bullet's,
 * component by component.
 */
#include "platform/physics/BulletBridge.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/WorldShape.h"

namespace th {

btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

btQuaternion ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

Quat FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

std::unique_ptr<btCollisionShape> BulletShapeOf(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule:
            // Bullet wants the distance between the cap centres, not the full height: radius 0.5
            // and halfSegment 0.5 pass 1 for a capsule 2 high.
            return std::make_unique<btCapsuleShape>(shape.radius, 2 * shape.halfSegment);
    }
    return nullptr;
}

}  // namespace th
