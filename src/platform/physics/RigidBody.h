#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace th {

// A simulated body: falls, is thrown, collides with the static geometry. It uses the first
// solid collider on its object as its shape; its pose is written back to the transform after
// every physics step. Moving its transform by hand teleports it (its velocity is kept); a
// kinematic body is not simulated and simply follows its transform. `bounciness` (0 to 1) is the
// share of its speed into a surface that a body keeps when it bounces off the static world; two
// bodies bounce off each other by the product of theirs.
class RigidBody final : public Component {
public:
    // An instant change of velocity, whatever the mass.
    void AddVelocityChange(Vec3 delta);
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    bool IsSleeping() const;
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class PhysicsWorld;
    friend class SimulatedBodies;
    float _mass = 1;
    float _drag = 0;  // per second: without other forces the speed decays as exp(-drag * t)
    float _bounciness = 0;
    bool _useGravity = true;
    bool _isKinematic = false;
    std::uint32_t _body = 0;  // the physics world's handle
};

}  // namespace th
