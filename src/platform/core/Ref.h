#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/ObjectRegistry.h"

namespace th {

class SceneObject;
class Component;
class Transform;

// The registry and id of the scene object that owns a referenced thing.
struct RefTarget {
    const ObjectRegistry* registry = nullptr;
    ObjectId id;
};
RefTarget RefTargetOf(const SceneObject* object);
RefTarget RefTargetOf(const Component* component);
RefTarget RefTargetOf(const Transform* transform);

// A non-owning handle to a scene object, its transform or one of its components (or an interface
// a component implements). It reads empty once the owning object has been removed: `if (ref)`
// is "if it still exists". A Ref must not outlive the engine that made its target.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : _ptr(target) {
        if (target) {
            _target = RefTargetOf(target);
        }
    }
    // For a target whose owner cannot be found from its type (an interface pointer).
    Ref(T* target, const SceneObject& owner) : _target(RefTargetOf(&owner)), _ptr(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _target(other.Target()), _ptr(other.Raw()) {}

    T* Get() const { return IsAlive() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsAlive(); }
    bool IsAlive() const { return _ptr && _target.registry && _target.registry->IsAlive(_target.id); }
    // The owning object, or null once it is gone.
    SceneObject* Object() const { return IsAlive() ? _target.registry->Find(_target.id) : nullptr; }

    // Identity, alive or not; for keeping lists.
    friend bool operator==(const Ref& a, const Ref& b) { return a._ptr == b._ptr && a._target.id == b._target.id; }

    const RefTarget& Target() const { return _target; }
    T* Raw() const { return _ptr; }

private:
    RefTarget _target;
    T* _ptr = nullptr;
};

}  // namespace th
