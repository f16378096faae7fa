#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/WorldShape.h"

class btDiscreteDynamicsWorld;

namespace th {

class Collider;
class RigidBody;

// The rigid bodies of one physics world in Bullet: built from their components, kept in the
// world while their objects are active, their poses carried between the transforms and Bullet
// around each step.
class SimulatedBodies {
public:
    explicit SimulatedBodies(btDiscreteDynamicsWorld& world);
    ~SimulatedBodies();
    SimulatedBodies(const SimulatedBodies&) = delete;
    SimulatedBodies& operator=(const SimulatedBodies&) = delete;

    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Refresh(RigidBody& body);  // activity or kinematic flag changed

    // A body touches things only while the collider that gives its shape is live.
    void ShapeColliderChanged(const Collider& collider);
    void ShapeColliderRemoved(const Collider& collider);
    // Bodies that may rest on something about to vanish.
    void WakeNear(const Aabb& box);
    // Replaces `out` with a box for each awake simulated body that holds everything the body
    // can touch within `deltaTime`; asleep and kinematic bodies touch nothing that moves.
    void CollectReach(float deltaTime, std::vector<Aabb>& out) const;
    void SetGravity(Vec3 gravity);

    // Before a step: bodies whose transforms game code moved jump there. After it: the
    // simulated poses go to the transforms.
    void PullPoses();
    void PushPoses();

    void AddVelocityChange(RigidBody& body, Vec3 delta);
    Vec3 Velocity(const RigidBody& body) const;
    void SetVelocity(RigidBody& body, Vec3 velocity);
    bool IsSleeping(const RigidBody& body) const;

private:
    struct Slot;
    Slot* SlotOf(const RigidBody& body);
    const Slot* SlotOf(const RigidBody& body) const;
    Slot* SlotShapedBy(const Collider& collider);
    void Build(Slot& slot);
    void ApplyKinematic(Slot& slot);
    void Reinsert(Slot& slot);
    void PullPose(Slot& slot);
    void PushPose(Slot& slot);

    btDiscreteDynamicsWorld& _world;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

}  // namespace th
