#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace th {

// A simulated body: falls, is thrown, collides with the static geometry. It uses the first
// solid collider on its object as its shape; its pose is written back to the transform after
// every physics step.
class RigidBody final : public Component {
public:
    // An instant change of velocity, whatever the mass.
    void AddVelocityChange(Vec3 delta);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    bool IsSleeping() const;

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

private:
    friend class PhysicsWorld;
    float _mass = 1;
    float _drag = 0;
    bool _useGravity = true;
    std::uint32_t _body = 0;  // the physics world's handle
};

}  // namespace th
