#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/ColliderTree.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SimulatedBodies.h"
#include "platform/physics/StaticShapes.h"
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

// Bullet damps and predicts every simulated body each step, asleep or not. A sleeping body has no
// velocity (the world zeroes it every step it sleeps), so both leave it as it is, but the pickups
// lying about are most of the bodies and nearly all asleep: they are skipped. The prediction goes
// to the body's interpolation pose alone, which nothing reads for a body without a motion state
// that the step does not move.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) {
                body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
    }
};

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
    int layer = 0;
    ColliderTree::Leaf leaf = nullptr;         // in the tree of its layer
    ColliderTree::Leaf triggerLeaf = nullptr;  // triggers only: in the tree of the triggers
    // Solid colliders without a body are static objects for the bodies to land on.
    StaticShapes::Use staticShape;
    std::unique_ptr<btCollisionObject> staticObject;
    bool inBullet = false;          // the static object is in Bullet's world
    bool moves = false;             // the static collider has moved since it was made
    bool bulletPoseStale = false;   // moved since the static object was last placed
    bool bulletBoxStale = false;    // moved since Bullet's broadphase last saw its box
    std::uint64_t lastReached = 0;  // the last step in which a body could reach it
    bool movedSinceTriggerPass = true;
    std::uint64_t changedForPass = 0;  // the trigger pass after its last move, coming or going
    // No trigger's leaf touches the box this collider's leaf is filed under.
    bool clearOfTriggers = false;
    // Triggers only: where the changed colliders that touch it stand among those the trigger
    // pass of that number found.
    std::uint64_t reachedInPass = 0;
    std::uint32_t reachedFirst = 0;
    std::uint32_t reachedEnd = 0;
    bool live = false;
    bool followsBody = false;             // on a body's object or below it: moved by the simulation
    std::vector<std::uint32_t> overlaps;  // triggers only: slots, in creation order
};

// When in a frame's physics step a collider's box is brought up to date.
enum class ResyncTurn : std::uint8_t { None, BeforeSimulation, AfterSimulation };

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
    SimulationWorld world{&dispatcher, &broadphase, &solver, &configuration};
    SimulatedBodies bodies{world};

    // Every live collider, for queries and triggers: one tree per layer in use, so that a query
    // of some layers never walks through the others.
    std::array<std::unique_ptr<ColliderTree>, kLayerCount> trees;
    LayerMask layersInUse = 0;
    StaticShapes staticShapes;  // before the slots that use them
    std::vector<ColliderSlot> colliders;
    // Each slot's turn, apart from the slots: the step walks these, not the slots themselves.
    std::vector<ResyncTurn> resyncTurns;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> triggers;     // creation order
    ColliderTree triggerTree;                // the live triggers again, to be walked against changed layers
    std::vector<std::uint32_t> nearTrigger;  // colliders whose leaves touch a trigger's new leaf
    std::uint64_t triggerPasses = 0;
    std::vector<std::uint32_t> changedSincePass;  // slots, each once (a reused slot maybe twice)
    std::vector<std::uint32_t> reached;
    // Still triggers and the changed colliders whose boxes touch them, in order of the triggers.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reachedBy;
    std::uint64_t nextOrder = 1;

    mutable std::vector<std::uint32_t> nearby;  // tree query results, before the exact tests
    mutable std::vector<std::pair<std::uint64_t, Collider*>> found;
    std::vector<std::uint32_t> candidates;
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> enters;       // of the trigger being compared
    std::vector<TriggerEvent> dispatching;  // the events of the step, as they go out
    // Exits that removals cause, kept until the whole removal batch has let go of its colliders.
    struct RemovalExit {
        Collider* trigger;
        Collider* other;
        std::uint64_t triggerOrder;
        std::uint64_t otherOrder;
    };
    std::vector<RemovalExit> removalExits;
    std::vector<Aabb> bodyReach;
    std::vector<std::uint32_t> moversInBullet;  // may hold slots that have left since
    std::uint64_t steps = 0;

    Impl() {
        world.setForceUpdateAllAabbs(false);
        // Moving static colliders join, leave and refile their boxes every step near awake
        // bodies; the broadphase then finds their new pairs in one sweep at the step rather than
        // in one search for each of them.
        broadphase.m_deferedcollide = true;
    }
    ~Impl();

    static ObjectPose CurrentPose(const ColliderSlot& slot) {
        const th::Transform& t = slot.collider->Object().Transform();
        return {t.Position(), t.Rotation(), t.LossyScale()};
    }

    static WorldShape Placed(const ColliderSlot& slot) {
        return Place(slot.local, slot.pose.position, slot.pose.rotation, slot.pose.scale);
    }

    // ---- trees ----
    ColliderTree& TreeOf(int layer) {
        if (!trees[layer]) {
            trees[layer] = std::make_unique<ColliderTree>();
            layersInUse |= LayerBit(layer);
        }
        return *trees[layer];
    }

    // Replaces `slots` with the slots of the live colliders of `layers` whose boxes touch `box`.
    void Query(const Aabb& box, LayerMask layers, std::vector<std::uint32_t>& slots) const {
        slots.clear();
        for (LayerMask left = layers & layersInUse; left != 0; left &= left - 1) {
            trees[std::countr_zero(left)]->Query(box, slots);
        }
    }

    // ---- colliders ----
    bool WantsStatic(const ColliderSlot& slot) const {
        return !slot.collider->IsTrigger() && !slot.followsBody;
    }

    void NoteResyncTurn(std::uint32_t index) {
        const ColliderSlot& slot = colliders[index];
        resyncTurns[index] = !slot.live         ? ResyncTurn::None
                             : slot.followsBody ? ResyncTurn::AfterSimulation
                                                : ResyncTurn::BeforeSimulation;
    }

    void SetLive(std::uint32_t index, bool live) {
        ColliderSlot& slot = colliders[index];
        if (slot.live == live) {
            return;
        }
        slot.live = live;
        NoteResyncTurn(index);
        NoteChange(slot);
        if (live) {
            slot.pose = CurrentPose(slot);
            slot.shape = Placed(slot);
            slot.leaf = TreeOf(slot.layer).Insert(slot.shape.Bounds(), index);
            slot.clearOfTriggers = false;
            if (slot.collider->IsTrigger()) {
                slot.triggerLeaf = triggerTree.Insert(slot.shape.Bounds(), index);
                TriggerFiled(slot);
            }
            if (WantsStatic(slot)) {
                AddStatic(slot);
            }
        } else {
            trees[slot.layer]->Remove(slot.leaf);
            slot.leaf = nullptr;
            if (slot.triggerLeaf) {
                triggerTree.Remove(slot.triggerLeaf);
                slot.triggerLeaf = nullptr;
            }
            if (slot.staticObject) {
                bodies.WakeNear(slot.shape.Bounds());
                RemoveStatic(slot);
            }
        }
        bodies.ShapeColliderChanged(*slot.collider);
    }

    void NoteChange(ColliderSlot& slot) {
        slot.movedSinceTriggerPass = true;
        if (slot.changedForPass != triggerPasses + 1) {
            slot.changedForPass = triggerPasses + 1;
            changedSincePass.push_back(static_cast<std::uint32_t>(&slot - colliders.data()));
        }
    }

    void RemoveStatic(ColliderSlot& slot) {
        LeaveBullet(slot);
        slot.staticObject.reset();
        slot.staticShape.reset();
    }

    // A moving static collider waits outside Bullet's world until a body comes near it.
    void AddStatic(ColliderSlot& slot) {
        slot.staticShape = staticShapes.Take(slot.shape);
        slot.staticObject = std::make_unique<btCollisionObject>();
        slot.staticObject->setCollisionShape(slot.staticShape.get());
        slot.staticObject->setWorldTransform(PoseOf(slot.shape));
        slot.bulletPoseStale = false;
        slot.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Bullet bounces by the product of both sides' restitution: at 1 the static world passes
        // each body's own bounciness through.
        slot.staticObject->setRestitution(1);
        // Asleep, as Bullet keeps its own static bodies: the world then skips it when it refreshes
        // bounding boxes each step.
        slot.staticObject->setActivationState(ISLAND_SLEEPING);
        if (!slot.moves) {
            JoinBullet(slot);
        }
    }

    void JoinBullet(ColliderSlot& slot) {
        if (slot.bulletPoseStale) {
            slot.staticObject->setWorldTransform(PoseOf(slot.shape));
            slot.bulletPoseStale = false;
        }
        world.addCollisionObject(slot.staticObject.get(), kStaticGroup, kBodyGroup);
        slot.inBullet = true;
        slot.bulletBoxStale = false;
    }

    void LeaveBullet(ColliderSlot& slot) {
        if (slot.inBullet) {
            world.removeCollisionObject(slot.staticObject.get());
            slot.inBullet = false;
        }
    }

    void Resync(ColliderSlot& slot) {
        ObjectPose pose = CurrentPose(slot);
        if (pose == slot.pose) {
            return;
        }
        slot.pose = pose;
        NoteChange(slot);
        WorldShape shape = Placed(slot);
        bool resized = shape.halfExtents != slot.shape.halfExtents || shape.radius != slot.shape.radius ||
                       shape.halfSegment != slot.shape.halfSegment;
        slot.shape = shape;
        const Aabb bounds = shape.Bounds();
        if (trees[slot.layer]->Move(slot.leaf, bounds)) {
            slot.clearOfTriggers = false;
        }
        if (slot.triggerLeaf && triggerTree.Move(slot.triggerLeaf, bounds)) {
            TriggerFiled(slot);
        }
        if (slot.staticObject) {
            if (!slot.moves) {
                slot.moves = true;
                LeaveBullet(slot);
            }
            if (resized) {
                RemoveStatic(slot);
                AddStatic(slot);
            } else if (slot.inBullet) {
                slot.staticObject->setWorldTransform(PoseOf(shape));
                slot.bulletBoxStale = true;
            } else {
                slot.bulletPoseStale = true;  // placed when a body comes near
            }
        }
    }

    // A walking character is a static collider that moves every frame. Kept in Bullet's world,
    // each move would refile its box in the broadphase, and the crowd's boxes would be searched
    // for pairs among themselves that the collision groups then refuse. Only an awake body can
    // collide with it, so a moving static collider is in Bullet's world only in the steps in
    // which an awake body can reach it.
    void ShowMovingStaticsToBodies(float deltaTime) {
        ++steps;
        bodies.CollectReach(deltaTime, bodyReach);
        for (const Aabb& box : bodyReach) {
            Query(box, kEveryLayer, nearby);
            for (std::uint32_t index : nearby) {
                ColliderSlot& slot = colliders[index];
                if (!slot.staticObject || !slot.moves) {
                    continue;
                }
                slot.lastReached = steps;
                if (!slot.inBullet) {
                    JoinBullet(slot);
                    moversInBullet.push_back(index);
                } else if (slot.bulletBoxStale) {
                    world.updateSingleAabb(slot.staticObject.get());
                    slot.bulletBoxStale = false;
                }
            }
        }
        std::erase_if(moversInBullet, [&](std::uint32_t index) {
            ColliderSlot& slot = colliders[index];
            if (!slot.inBullet || !slot.moves) {
                return true;
            }
            if (slot.lastReached != steps) {
                LeaveBullet(slot);
                return true;
            }
            return false;
        });
    }

    // ---- triggers ----
    // Replaces `out` with the live colliders that overlap the trigger, unsorted.
    void FindOverlaps(std::uint32_t index, std::vector<std::uint32_t>& out) {
        out.clear();
        const ColliderSlot& trigger = colliders[index];
        const SceneObject* own = &trigger.collider->Object();
        Query(trigger.shape.Bounds(), kEveryLayer, nearby);
        for (std::uint32_t other : nearby) {
            const ColliderSlot& slot = colliders[other];
            if (other != index && &slot.collider->Object() != own &&
                ShapesOverlap(trigger.shape, slot.shape)) {
                out.push_back(other);
            }
        }
    }

    // A trigger's leaf was filed anew: the colliders whose leaves touch it may reach it now.
    void TriggerFiled(const ColliderSlot& trigger) {
        Query(ColliderTree::FiledBox(trigger.triggerLeaf), kEveryLayer, nearTrigger);
        for (std::uint32_t index : nearTrigger) {
            colliders[index].clearOfTriggers = false;
        }
    }

    // Pairs the triggers with the changed colliders whose boxes touch theirs: a search of the
    // triggers' tree for each collider that moved or came, rather than a search of the changed
    // layers for every trigger. A collider whose leaf, room included, touched no trigger's leaf
    // is not searched again until one of the two leaves is filed anew: most walking characters
    // are nowhere near a pickup.
    void FindTriggersReached() {
        ++triggerPasses;
        reachedBy.clear();
        for (std::uint32_t index : changedSincePass) {
            ColliderSlot& slot = colliders[index];
            if (!slot.live || slot.clearOfTriggers) {
                continue;  // what a gone one left is among the overlaps of the triggers it was in
            }
            reached.clear();
            triggerTree.Query(slot.shape.Bounds(), reached);
            if (reached.empty() && !triggerTree.TouchesAny(ColliderTree::FiledBox(slot.leaf))) {
                slot.clearOfTriggers = true;
            }
            for (std::uint32_t trigger : reached) {
                if (trigger != index) {
                    reachedBy.emplace_back(trigger, index);
                }
            }
        }
        changedSincePass.clear();
        std::sort(reachedBy.begin(), reachedBy.end());
        reachedBy.erase(std::unique(reachedBy.begin(), reachedBy.end()), reachedBy.end());
        for (std::size_t i = 0; i < reachedBy.size();) {
            ColliderSlot& trigger = colliders[reachedBy[i].first];
            trigger.reachedInPass = triggerPasses;
            trigger.reachedFirst = static_cast<std::uint32_t>(i);
            while (i < reachedBy.size() && &colliders[reachedBy[i].first] == &trigger) {
                ++i;
            }
            trigger.reachedEnd = static_cast<std::uint32_t>(i);
        }
    }

    // A trigger that moved is searched again on every layer. One that stood still keeps the
    // overlaps that did not change and tests again only the changed colliders that touch it (a
    // leaf holds its collider's box, so no other can have come); when there are none, and none
    // of its overlaps changed, it keeps them all: false, and `out` is left alone.
    bool CollectOverlaps(std::uint32_t index, std::vector<std::uint32_t>& out) {
        ColliderSlot& trigger = colliders[index];
        out.clear();
        if (!trigger.live) {
            return true;
        }
        if (trigger.movedSinceTriggerPass) {
            trigger.movedSinceTriggerPass = false;
            FindOverlaps(index, out);
        } else {
            const auto changed = [&](std::uint32_t other) {
                return colliders[other].changedForPass == triggerPasses;
            };
            auto first = reachedBy.begin();
            auto last = reachedBy.begin();
            if (trigger.reachedInPass == triggerPasses) {
                first += trigger.reachedFirst;
                last += trigger.reachedEnd;
            }
            if (first == last && std::none_of(trigger.overlaps.begin(), trigger.overlaps.end(), changed)) {
                return false;
            }
            for (std::uint32_t other : trigger.overlaps) {
                if (!changed(other)) {
                    out.push_back(other);
                }
            }
            const SceneObject* own = &trigger.collider->Object();
            for (auto it = first; it != last; ++it) {
                const ColliderSlot& slot = colliders[it->second];
                if (&slot.collider->Object() != own && ShapesOverlap(trigger.shape, slot.shape)) {
                    out.push_back(it->second);
                }
            }
        }
        std::sort(out.begin(), out.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return colliders[a].order < colliders[b].order; });
        return true;
    }

    void DiffTrigger(std::uint32_t index) {
        if (!CollectOverlaps(index, candidates)) {
            return;
        }
        ColliderSlot& trigger = colliders[index];
        auto byOrder = [&](std::uint32_t a, std::uint32_t b) {
            return colliders[a].order < colliders[b].order;
        };
        std::vector<std::uint32_t>& before = trigger.overlaps;
        // Both lists are in creation order; walk them together.
        // Exits of a trigger go before its enters: the enters wait aside until the walk is done.
        std::size_t i = 0;
        std::size_t j = 0;
        enters.clear();
        auto report = [&](std::uint32_t other, bool enter) {
            (enter ? enters : events).push_back({index, other, trigger.order, colliders[other].order, enter});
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
        events.insert(events.end(), enters.begin(), enters.end());
        // Copied, not swapped: each trigger keeps the room its own list has grown to. Assigning
        // makes room for exactly the new count, so a zone that a throng walks into one by one
        // would move its list at every newcomer: the room doubles instead.
        if (before.capacity() < candidates.size()) {
            before.reserve(std::max(candidates.size(), 2 * before.capacity()));
        }
        before.assign(candidates.begin(), candidates.end());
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
        const ColliderSlot& gone = colliders[index];
        for (std::uint32_t t : triggers) {
            ColliderSlot& trigger = colliders[t];
            auto it = std::find(trigger.overlaps.begin(), trigger.overlaps.end(), index);
            if (it == trigger.overlaps.end()) {
                continue;
            }
            trigger.overlaps.erase(it);
            removalExits.push_back({trigger.collider, gone.collider, trigger.order, gone.order});
        }
    }
};

PhysicsWorld::Impl::~Impl() {
    for (ColliderSlot& slot : colliders) {
        if (slot.staticObject) {
            LeaveBullet(slot);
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

void PhysicsWorld::ReserveColliders(std::size_t count) {
    _impl->colliders.reserve(_impl->colliders.size() + count);
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                                 LayerMask layers) const {
    results.clear();
    if (!(radius >= 0)) {
        return;
    }
    const Impl& impl = *_impl;
    const bool hitTriggers = impl.settings.queriesHitTriggers;
    Vec3 r{radius, radius, radius};
    impl.found.clear();
    impl.Query({center - r, center + r}, layers, impl.nearby);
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
    // Each collider's box is brought up to date once a frame: those riding on bodies after the
    // simulation has moved them, the others before it.
    const bool simulates = deltaTime > 0 && std::isfinite(deltaTime);
    const std::size_t slots = impl.colliders.size();
    for (std::size_t i = 0; i < slots; ++i) {
        const ResyncTurn turn = impl.resyncTurns[i];
        if (turn == ResyncTurn::BeforeSimulation || (turn == ResyncTurn::AfterSimulation && !simulates)) {
            impl.Resync(impl.colliders[i]);
        }
    }
    impl.bodies.PullPoses();
    if (simulates) {
        impl.ShowMovingStaticsToBodies(deltaTime);
        impl.world.stepSimulation(deltaTime, StepsFor(deltaTime), kFixedStep);
        impl.bodies.PushPoses();
        for (std::size_t i = 0; i < slots; ++i) {
            if (impl.resyncTurns[i] == ResyncTurn::AfterSimulation) {
                impl.Resync(impl.colliders[i]);
            }
        }
    }
    for (LayerMask left = impl.layersInUse; left != 0; left &= left - 1) {
        impl.trees[std::countr_zero(left)]->Tidy();
    }
    impl.triggerTree.Tidy();

    impl.events.clear();
    impl.FindTriggersReached();
    for (std::uint32_t index : impl.triggers) {
        impl.DiffTrigger(index);
    }
    // The events go out from a list of their own, out of the handlers' way; the two lists take
    // turns and keep their room.
    impl.dispatching.swap(impl.events);
    for (const TriggerEvent& e : impl.dispatching) {
        impl.Dispatch(e);
    }
    impl.dispatching.clear();
}

void PhysicsWorld::ReportRemovalExits() {
    Impl& impl = *_impl;
    std::vector<Impl::RemovalExit> exits;
    exits.swap(impl.removalExits);
    std::sort(exits.begin(), exits.end(), [](const Impl::RemovalExit& a, const Impl::RemovalExit& b) {
        return a.triggerOrder != b.triggerOrder ? a.triggerOrder < b.triggerOrder
                                                : a.otherOrder < b.otherOrder;
    });
    for (const Impl::RemovalExit& exit : exits) {
        // A trigger going with the same batch hears nothing more.
        if (!exit.trigger->Object().IsRemovalPending()) {
            Impl::Notify(*exit.trigger, *exit.other, false);
        }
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
        impl.resyncTurns.push_back(ResyncTurn::None);
    }
    ColliderSlot& slot = impl.colliders[index];
    slot.collider = &collider;
    slot.order = impl.nextOrder++;
    slot.local = LocalShapeOf(collider);
    slot.followsBody = HasBodyInChain(collider.Object());
    collider._owner = collider.Object().GetComponent<ColliderOwner>();
    const int layer = collider._owner ? collider._owner->QueryLayer() : 0;
    collider._layer = layer > 0 && layer < kLayerCount ? layer : 0;
    slot.layer = collider._layer;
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
    impl.resyncTurns[index] = ResyncTurn::None;
    collider._proxy = 0;
    collider._owner = nullptr;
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
        impl.NoteResyncTurn(c->_proxy - 1);
        if (slot.staticObject) {
            impl.RemoveStatic(slot);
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
