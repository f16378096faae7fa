#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/ColliderTree.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SimulatedBodies.h"
#include "platform/physics/WorldShape.h"

namespace th {

namespace {

// Bullet integrates on a fixed step; each frame takes as many steps as its time needs (plus one
// for the remainder Bullet carries over), so no simulated time is dropped for any frame the
// desktop lets through (it caps frames at a third of a second: twenty steps). Only a frame
// longer than ten seconds of game time, which no front end produces, is cut short rather than
// stalling the game for thousands of steps.
constexpr float kFixedStep = 1.0f / 60.0f;
constexpr int kMaxStepsPerFrame = 600;

int StepsFor(float deltaTime) {
    float needed = std::ceil(deltaTime / kFixedStep) + 1;
    return needed < kMaxStepsPerFrame ? static_cast<int>(needed) : kMaxStepsPerFrame;
}

bool HasBodyInChain(const SceneObject& object) {
    for (const th::Transform* t = &object.Transform(); t; t = t->Parent()) {
        if (t->Object().GetComponent<RigidBody>()) {
            return true;
        }
    }
    return false;
}

// The colliders on the object and on everything below it.
void CollidersInTree(const th::Transform& root, std::vector<Collider*>& out) {
    for (Collider* c : root.Object().GetComponents<Collider>()) {
        out.push_back(c);
    }
    for (const th::Transform* child : root.Children()) {
        CollidersInTree(*child, out);
    }
}

btTransform PoseOf(const WorldShape& shape) {
    return btTransform(ToBullet(shape.rotation), ToBullet(shape.center));
}

}  // namespace

// An object's world pose as a collider last saw it.
struct ObjectPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    friend bool operator==(const ObjectPose&, const ObjectPose&) = default;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t order = 0;
    LocalShape local;
    ObjectPose pose;
    WorldShape shape;
    ColliderTree::Leaf leaf = nullptr;
    // Solid colliders without a body are static objects for the bodies to land on.
    std::unique_ptr<btCollisionShape> staticShape;
    std::unique_ptr<btCollisionObject> staticObject;
    bool live = false;
    bool followsBody = false;             // on a body's object or below it: moved by the simulation
    std::vector<std::uint32_t> overlaps;  // triggers only: slots, in creation order
};

// Slots and the creation orders of the colliders in them when the event was found.
struct TriggerEvent {
    std::uint32_t trigger;
    std::uint32_t other;
    std::uint64_t triggerOrder;
    std::uint64_t otherOrder;
    bool enter;
};

struct PhysicsWorld::Impl {
    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    SimulatedBodies bodies{world};

    ColliderTree tree;  // every live collider, for queries and triggers
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> triggers;  // creation order
    std::uint64_t nextOrder = 1;

    mutable std::vector<std::uint32_t> nearby;  // tree query results, before the exact tests
    mutable std::vector<std::pair<std::uint64_t, Collider*>> found;
    std::vector<std::uint32_t> candidates;
    std::vector<TriggerEvent> events;

    Impl() { world.setForceUpdateAllAabbs(false); }
    ~Impl();

    static ObjectPose CurrentPose(const ColliderSlot& slot) {
        const th::Transform& t = slot.collider->Object().Transform();
        return {t.Position(), t.Rotation(), t.LossyScale()};
    }

    static WorldShape Placed(const ColliderSlot& slot) {
        return Place(slot.local, slot.pose.position, slot.pose.rotation, slot.pose.scale);
    }

    // ---- colliders ----
    bool WantsStatic(const ColliderSlot& slot) const {
        return !slot.collider->IsTrigger() && !slot.followsBody;
    }

    void SetLive(std::uint32_t index, bool live) {
        ColliderSlot& slot = colliders[index];
        if (slot.live == live) {
            return;
        }
        slot.live = live;
        if (live) {
            slot.pose = CurrentPose(slot);
            slot.shape = Placed(slot);
            slot.leaf = tree.Insert(slot.shape.Bounds(), index);
            if (WantsStatic(slot)) {
                AddStatic(slot);
            }
        } else {
            tree.Remove(slot.leaf);
            slot.leaf = nullptr;
            if (slot.staticObject) {
                bodies.WakeNear(slot.shape.Bounds());
                world.removeCollisionObject(slot.staticObject.get());
                slot.staticObject.reset();
                slot.staticShape.reset();
            }
        }
        bodies.ShapeColliderChanged(*slot.collider);
    }

    void AddStatic(ColliderSlot& slot) {
        slot.staticShape = BulletShapeOf(slot.shape);
        slot.staticObject = std::make_unique<btCollisionObject>();
        slot.staticObject->setCollisionShape(slot.staticShape.get());
        slot.staticObject->setWorldTransform(PoseOf(slot.shape));
        slot.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet bounces by the product of both sides' restitution: at 1 the static world passes
        // each body's own bounciness through.
        slot.staticObject->setRestitution(1);
        // Asleep, as Bullet keeps its own static bodies: the world then skips it when it refreshes
        // bounding boxes each step; Resync refreshes it when it moves.
        slot.staticObject->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(slot.staticObject.get(), kStaticGroup, kBodyGroup);
    }

    void Resync(ColliderSlot& slot) {
        ObjectPose pose = CurrentPose(slot);
        if (pose == slot.pose) {
            return;
        }
        slot.pose = pose;
        WorldShape shape = Placed(slot);
        bool resized = shape.halfExtents != slot.shape.halfExtents || shape.radius != slot.shape.radius ||
                       shape.halfSegment != slot.shape.halfSegment;
        slot.shape = shape;
        tree.Move(slot.leaf, shape.Bounds());
        if (slot.staticObject) {
            if (resized) {
                world.removeCollisionObject(slot.staticObject.get());
                slot.staticObject.reset();
                AddStatic(slot);
            } else {
                slot.staticObject->setWorldTransform(PoseOf(shape));
                world.updateSingleAabb(slot.staticObject.get());
            }
        }
    }

    // ---- triggers ----
    void FindOverlaps(std::uint32_t index, std::vector<std::uint32_t>& out) {
        out.clear();
        const ColliderSlot& trigger = colliders[index];
        if (!trigger.live) {
            return;
        }
        const SceneObject* own = &trigger.collider->Object();
        tree.Query(trigger.shape.Bounds(), nearby);
        for (std::uint32_t other : nearby) {
            const ColliderSlot& slot = colliders[other];
            if (other != index && &slot.collider->Object() != own &&
                ShapesOverlap(trigger.shape, slot.shape)) {
                out.push_back(other);
            }
        }
        std::sort(out.begin(), out.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return colliders[a].order < colliders[b].order; });
    }

    void DiffTrigger(std::uint32_t index) {
        FindOverlaps(index, candidates);
        ColliderSlot& trigger = colliders[index];
        auto byOrder = [&](std::uint32_t a, std::uint32_t b) {
            return colliders[a].order < colliders[b].order;
        };
        std::vector<std::uint32_t>& before = trigger.overlaps;
        // Both lists are in creation order; walk them together.
        std::size_t i = 0;
        std::size_t j = 0;
        std::size_t firstOfTrigger = events.size();
        auto report = [&](std::uint32_t other, bool enter) {
            events.push_back({index, other, trigger.order, colliders[other].order, enter});
        };
        while (i < before.size() || j < candidates.size()) {
            if (j == candidates.size() || (i < before.size() && byOrder(before[i], candidates[j]))) {
                report(before[i++], false);
            } else if (i == before.size() || byOrder(candidates[j], before[i])) {
                report(candidates[j++], true);
            } else {
                ++i;
                ++j;
            }
        }
        // Exits of a trigger go before its enters.
        std::stable_partition(events.begin() + static_cast<std::ptrdiff_t>(firstOfTrigger), events.end(),
                              [](const TriggerEvent& e) { return !e.enter; });
        before.swap(candidates);
    }

    void Dispatch(const TriggerEvent& e) {
        // Removals wait for the end of the frame; only a scene loaded on the spot by a handler
        // empties slots mid-batch. Events of colliders gone that way are dropped: creation orders
        // are never reused, so a collider built since in the same slot cannot pass for the old one.
        const ColliderSlot& trigger = colliders[e.trigger];
        const ColliderSlot& other = colliders[e.other];
        if (trigger.order != e.triggerOrder || other.order != e.otherOrder) {
            return;
        }
        Notify(*trigger.collider, *other.collider, e.enter);
    }

    static void Notify(Collider& trigger, Collider& other, bool enter) {
        SceneObject& object = trigger.Object();
        for (std::size_t k = 0; k < object.Components().size(); ++k) {
            Component& component = *object.Components()[k];
            if (enter) {
                component.OnTriggerEnter(other);
            } else {
                component.OnTriggerExit(other);
            }
        }
    }

    void ForgetOverlapsWith(std::uint32_t index) {
        Collider& gone = *colliders[index].collider;
        for (std::uint32_t t : std::vector<std::uint32_t>(triggers)) {
            ColliderSlot& trigger = colliders[t];
            auto it = std::find(trigger.overlaps.begin(), trigger.overlaps.end(), index);
            if (it == trigger.overlaps.end()) {
                continue;
            }
            trigger.overlaps.erase(it);
            if (!trigger.collider->Object().IsRemovalPending()) {
                Notify(*trigger.collider, gone, false);
            }
        }
    }
};

PhysicsWorld::Impl::~Impl() {
    for (ColliderSlot& slot : colliders) {
        if (slot.staticObject) {
            world.removeCollisionObject(slot.staticObject.get());
        }
    }
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Configure(const PhysicsSettings& settings) {
    _impl->settings = settings;
    _impl->bodies.SetGravity(settings.gravity);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return _impl->settings;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results) const {
    results.clear();
    if (!(radius >= 0)) {
        return;
    }
    const Impl& impl = *_impl;
    const bool hitTriggers = impl.settings.queriesHitTriggers;
    Vec3 r{radius, radius, radius};
    impl.found.clear();
    impl.tree.Query({center - r, center + r}, impl.nearby);
    for (std::uint32_t index : impl.nearby) {
        const ColliderSlot& slot = impl.colliders[index];
        if ((hitTriggers || !slot.collider->IsTrigger()) && SphereOverlaps(center, radius, slot.shape)) {
            impl.found.emplace_back(slot.order, slot.collider);
        }
    }
    std::sort(impl.found.begin(), impl.found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, collider] : impl.found) {
        results.push_back(collider);
    }
}

void PhysicsWorld::Step(float deltaTime) {
    Impl& impl = *_impl;
    for (ColliderSlot& slot : impl.colliders) {
        if (slot.live) {
            impl.Resync(slot);
        }
    }
    impl.bodies.PullPoses();
    if (deltaTime > 0 && std::isfinite(deltaTime)) {
        impl.world.stepSimulation(deltaTime, StepsFor(deltaTime), kFixedStep);
        impl.bodies.PushPoses();
        for (ColliderSlot& slot : impl.colliders) {
            if (slot.live && slot.followsBody) {
                impl.Resync(slot);
            }
        }
    }
    impl.tree.Tidy();

    impl.events.clear();
    for (std::uint32_t index : impl.triggers) {
        impl.DiffTrigger(index);
    }
    std::vector<TriggerEvent> events;
    events.swap(impl.events);
    for (const TriggerEvent& e : events) {
        impl.Dispatch(e);
    }
}

void PhysicsWorld::CollectNavigationShapes(std::vector<NavigationShape>& out) const {
    for (const ColliderSlot& slot : _impl->colliders) {
        if (!slot.live || slot.collider->IsTrigger() || slot.followsBody) {
            continue;
        }
        NavigationRole role = slot.collider->NavRole();
        if (role == NavigationRole::None) {
            continue;
        }
        const WorldShape& s = slot.shape;
        Vec3 half = s.halfExtents;
        if (s.kind == ShapeKind::Sphere) {
            half = {s.radius, s.radius, s.radius};
        } else if (s.kind == ShapeKind::Capsule) {
            half = {s.radius, s.halfSegment + s.radius, s.radius};
        }
        out.push_back({role, s.center, s.rotation, half});
    }
}

void PhysicsWorld::Add(Collider& collider) {
    Impl& impl = *_impl;
    if (collider._proxy != 0) {
        return;
    }
    std::uint32_t index;
    if (!impl.freeColliders.empty()) {
        index = impl.freeColliders.back();
        impl.freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl.colliders.size());
        impl.colliders.emplace_back();
    }
    ColliderSlot& slot = impl.colliders[index];
    slot.collider = &collider;
    slot.order = impl.nextOrder++;
    slot.local = LocalShapeOf(collider);
    slot.followsBody = HasBodyInChain(collider.Object());
    collider._proxy = index + 1;
    if (collider.IsTrigger()) {
        impl.triggers.push_back(index);
    }
    impl.SetLive(index, collider.IsLive());
}

void PhysicsWorld::Remove(Collider& collider) {
    Impl& impl = *_impl;
    if (collider._proxy == 0) {
        return;
    }
    std::uint32_t index = collider._proxy - 1;
    impl.SetLive(index, false);
    impl.ForgetOverlapsWith(index);
    std::erase(impl.triggers, index);
    ColliderSlot& slot = impl.colliders[index];
    slot = ColliderSlot{};
    collider._proxy = 0;
    impl.freeColliders.push_back(index);
    impl.bodies.ShapeColliderRemoved(collider);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider._proxy != 0) {
        _impl->SetLive(collider._proxy - 1, collider.IsLive());
    }
}

void PhysicsWorld::Add(RigidBody& body) {
    Impl& impl = *_impl;
    impl.bodies.Add(body);
    // Colliders registered before the body, on its object or below it, became static objects;
    // they ride on it now.
    std::vector<Collider*> riders;
    CollidersInTree(body.Object().Transform(), riders);
    for (Collider* c : riders) {
        if (c->_proxy == 0) {
            continue;
        }
        ColliderSlot& slot = impl.colliders[c->_proxy - 1];
        slot.followsBody = true;
        if (slot.staticObject) {
            impl.world.removeCollisionObject(slot.staticObject.get());
            slot.staticObject.reset();
            slot.staticShape.reset();
        }
    }
}

void PhysicsWorld::Remove(RigidBody& body) {
    _impl->bodies.Remove(body);
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    _impl->bodies.Refresh(body);
}

void PhysicsWorld::AddVelocityChange(RigidBody& body, Vec3 delta) {
    _impl->bodies.AddVelocityChange(body, delta);
}

Vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
    return _impl->bodies.Velocity(body);
}

void PhysicsWorld::SetVelocity(RigidBody& body, Vec3 velocity) {
    _impl->bodies.SetVelocity(body, velocity);
}

bool PhysicsWorld::IsSleeping(const RigidBody& body) const {
    return _impl->bodies.IsSleeping(body);
}

}  // namespace th
