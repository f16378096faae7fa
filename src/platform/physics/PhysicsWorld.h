#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"

namespace th {

class RigidBody;

// A static shape as the navigation mesh sees it: an oriented box in world space.
struct NavigationShape {
    NavigationRole role = NavigationRole::None;
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;
};

// Colliders, trigger volumes, queries and rigid bodies.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Configure(const PhysicsSettings& settings);
    const PhysicsSettings& Settings() const;
    // Room for `count` colliders beyond those it has, for a scene that knows how many will come.
    void ReserveColliders(std::size_t count);

    // Every live collider of `layers` touching the sphere, each once, in the order the colliders
    // were created; trigger volumes only when the scene's setting says so. `results` is cleared
    // first; the pointers hold until the end of the frame. Shapes stand where the last physics
    // step (or switching the collider on) found them: a move made since counts from the next step.
    void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                       LayerMask layers = kEveryLayer) const;

    // Frame step 7: steps the bodies, then reports trigger enters and exits.
    void Step(float deltaTime);
    // Step 8, once a batch of removed objects has let go of its colliders and before the objects
    // are freed: the exits those removals cause, sorted as step 7 sorts its events (trigger by
    // trigger in creation order, then by the other collider's creation order). Reporting them a
    // frame later instead would hand the triggers colliders already freed.
    void ReportRemovalExits();

    // For the navigation mesh build.
    void CollectNavigationShapes(std::vector<NavigationShape>& out) const;

    // Registration, by the colliders and bodies themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ColliderChanged(Collider& collider);  // enabled or activity changed
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void BodyChanged(RigidBody& body);  // activity or kinematic flag changed
    void AddVelocityChange(RigidBody& body, Vec3 delta);
    Vec3 Velocity(const RigidBody& body) const;
    void SetVelocity(RigidBody& body, Vec3 velocity);
    bool IsSleeping(const RigidBody& body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace th
