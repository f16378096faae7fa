#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/ColliderOwner.h"

namespace th {

// What a static collider is to the navigation mesh.
enum class NavigationRole : std::uint8_t { None, Walkable, Obstacle };

// A collision shape on its object, centred at `center` in the object's local space. It takes
// part in queries and trigger events while it is enabled and its object is active.
class Collider : public Component {
public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsTrigger() const { return _isTrigger; }
    Vec3 Center() const { return _center; }
    NavigationRole NavRole() const;
    bool IsLive() const;
    // Found when the collider registers (at creation); null when its object has none.
    ColliderOwner* Owner() const { return _owner; }
    int Layer() const { return _layer; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class PhysicsWorld;
    Vec3 _center;
    bool _isTrigger = false;
    bool _enabled = true;
    NavigationRole _navigation = NavigationRole::None;
    std::uint32_t _proxy = 0;  // the physics world's handle; 0 while unregistered
    ColliderOwner* _owner = nullptr;
    int _layer = 0;
};

class BoxCollider final : public Collider {
public:
    Vec3 Size() const { return _size; }
    void Describe(Fields& f) override;

private:
    Vec3 _size{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void Describe(Fields& f) override;

private:
    float _radius = 0.5f;
};

// Upright along the object's local y; `height` includes both caps.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void Describe(Fields& f) override;

private:
    float _radius = 0.5f;
    float _height = 2;
};

}  // namespace th
