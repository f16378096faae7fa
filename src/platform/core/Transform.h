#pragma once

#include <span>

#include "platform/core/Math.h"
#include "platform/core/ShortList.h"

namespace th {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent (or the world when it
// has none). World values are derived from the parent chain on demand; nothing is cached, so a
// parent's move is seen by its children at once.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    void SetLocalRotation(Quat r) { _localRotation = r.Normalized(); }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    // A root's world pose is its local one: that case is answered inline.
    Vec3 Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }
    Quat Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }
    // World scale as the product of the chain's scales (rotation skew is ignored).
    Vec3 LossyScale() const { return _parent ? th::Scale(_parent->LossyScale(), _localScale) : _localScale; }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    // Moves along the object's own axes.
    void Translate(Vec3 localDelta) { SetPosition(Position() + Rotation() * localDelta); }
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

    Vec3 TransformPoint(Vec3 local) const {
        Vec3 p = _localRotation * th::Scale(_localScale, local) + _localPosition;
        return _parent ? _parent->TransformPoint(p) : p;
    }
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return _parent; }
    std::span<Transform* const> Children() const { return _children.View(); }
    // Reparents (null detaches). With keepWorldPose the object stays where it is in the world;
    // otherwise its local pose is kept under the new parent. A parent inside the object's own
    // subtree is refused (returns false).
    bool SetParent(Transform* parent, bool keepWorldPose = true);
    bool IsAncestorOf(const Transform& other) const;
    // Room for `count` children, for a builder that knows how many it will put under it.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }

private:
    friend class Engine;
    SceneObject* _owner;
    Transform* _parent = nullptr;
    ShortList<Transform*> _children;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

}  // namespace th
