/*
 * Keeps a body's settings and forwards its lifecycle and velocity calls to the physics world,
 * which holds the simulated state; the handle is 0 while the body is unregistered.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Fields.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

void RigidBody::AddVelocityChange(Vec3 delta) {
    Physics().AddVelocityChange(*this, delta);
}

Vec3 RigidBody::Velocity() const {
    return Physics().Velocity(*this);
}

void RigidBody::SetVelocity(Vec3 velocity) {
    Physics().SetVelocity(*this, velocity);
}

bool RigidBody::IsSleeping() const {
    return Physics().IsSleeping(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    // Before registration the flag is only stored; the simulation reads it when the body is added.
    if (_body != 0) {
        Physics().BodyChanged(*this);
    }
}

void RigidBody::Describe(Fields& f) {
    f("mass", _mass);
    f("drag", _drag);
    f("bounciness", _bounciness);
    f("useGravity", _useGravity);
    f("isKinematic", _isKinematic);
}

void RigidBody::OnCreate() {
    Physics().Add(*this);
}

// Enabling and disabling send the same notice, because the simulation rereads the object's
// activity itself.
void RigidBody::OnEnable() {
    if (_body != 0) {
        Physics().BodyChanged(*this);
    }
}

void RigidBody::OnDisable() {
    if (_body != 0) {
        Physics().BodyChanged(*this);
    }
}

void RigidBody::OnRemove() {
    if (_body != 0) {
        Physics().Remove(*this);
    }
}

}  // namespace th
