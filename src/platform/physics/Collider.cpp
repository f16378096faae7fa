/*
 * Tells the physics world when a collider comes, goes or may have turned live or not. Creation
 * registers it and removal takes it out; in between, switches go through ColliderChanged, which
 * asks IsLive again, so a repeated call changes nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

void Collider::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Before registration only the flag is kept; PhysicsWorld::Add reads it through IsLive.
    if (_proxy != 0) {
        Physics().ColliderChanged(*this);
    }
}

NavigationRole Collider::NavRole() const {
    return _navigation;
}

// Add sets the handle before asking this, as handle 0 is never live.
bool Collider::IsLive() const {
    return _proxy != 0 && _enabled && Object().IsActiveInHierarchy();
}

void Collider::Describe(Fields& f) {
    f("center", _center);
    f("isTrigger", _isTrigger);
    f("enabled", _enabled);
    f.Choice("navigation", _navigation, {"none", "walkable", "obstacle"});  // in the enum's order
}

void Collider::OnCreate() {
    Physics().Add(*this);
}

void Collider::OnEnable() {
    if (_proxy != 0) {
        Physics().ColliderChanged(*this);
    }
}

void Collider::OnDisable() {
    if (_proxy != 0) {
        Physics().ColliderChanged(*this);
    }
}

void Collider::OnRemove() {
    if (_proxy != 0) {
        Physics().Remove(*this);
    }
}

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("size", _size);
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", _radius);
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", _radius);
    f("height", _height);
}

}  // namespace th
