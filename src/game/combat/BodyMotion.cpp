#include "game/combat/BodyMotion.h"

#include "platform/core/Transform.h"

namespace th {

namespace {
constexpr float kTurnDegreesPerSecond = 360;
constexpr float kSinkSpeed = 0.1f;
}  // namespace

void TurnTowardsPoint(Transform& body, Vec3 point, float deltaTime) {
    Vec3 direction = point - body.Position();
    // Standing on the target leaves no direction to look along; keep the current facing.
    if (direction.SquaredLength() == 0) {
        return;
    }
    Quat wanted = Quat::LookRotation(direction, Vec3::Up());
    body.SetRotation(RotateTowards(body.Rotation(), wanted, kTurnDegreesPerSecond * deltaTime));
}

void BodyMoveDown(Transform& body, float deltaTime) {
    body.Translate(Vec3::Down() * (kSinkSpeed * deltaTime));
}

}  // namespace th
