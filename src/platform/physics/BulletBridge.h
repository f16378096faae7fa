#pragma once

#include <memory>

#include "platform/core/Math.h"

class btCollisionShape;
class btQuaternion;
class btVector3;

namespace th {

struct WorldShape;

// What the files wrapping Bullet share: conversions, shapes and collision groups.
btVector3 ToBullet(Vec3 v);
btQuaternion ToBullet(Quat q);
Vec3 FromBullet(const btVector3& v);
Quat FromBullet(const btQuaternion& q);

// The shape alone, centred on its own origin; where it stands is the caller's business.
std::unique_ptr<btCollisionShape> BulletShapeOf(const WorldShape& shape);

// Bodies collide with bodies and with static colliders; static colliders never with each other.
constexpr int kBodyGroup = 1;
constexpr int kStaticGroup = 2;

}  // namespace th
