/*
 * Converts between world and local poses and changes the parent link. The world setters store only
 * local values, worked out from the parent chain as it stands at the call. SetParent keeps the
 * child's pointer and the parent's list in step, then tells the world and the owner.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

namespace {
// An axis scaled to zero gives 0 instead of infinity or NaN.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    auto div = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::SetPosition(Vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    // Solves parent * local = world for local; normalising keeps rounding errors from building up.
    _localRotation = (_parent ? _parent->Rotation().Inverse() * world : world).Normalized();
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 direction = worldPoint - Position();
    // A point at the object's own position gives no direction, so the rotation stays.
    if (direction.SquaredLength() > 0) {
        SetRotation(Quat::LookRotation(direction, up));
    }
}

// Undoes TransformPoint in reverse: the ancestors first, then this object's position, rotation and
// scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    return SafeDivide(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

bool Transform::IsAncestorOf(const Transform& other) const {
    for (const Transform* t = other._parent; t; t = t->_parent) {
        if (t == this) {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) {
        return true;
    }
    // A cycle would make every walk up the chain endless.
    if (parent && (parent == this || IsAncestorOf(*parent))) {
        return false;
    }
    // Taken before the link changes, since these come from the old chain.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();
    const bool rootChanged = (_parent == nullptr) != (parent == nullptr);

    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    }
    if (keepWorldPose) {
        // World scale 2 under a parent of scale 4 becomes local scale 0.5.
        _localScale = _parent ? SafeDivide(worldScale, _parent->LossyScale()) : worldScale;
        SetPositionAndRotation(worldPosition, worldRotation);
    }
    if (rootChanged) {
        _owner->World().RootChanged(*_owner);
    }
    _owner->RefreshHierarchyActivity();
    return true;
}

}  // namespace th
