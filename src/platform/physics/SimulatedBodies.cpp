/*
 * Mirrors each registered RigidBody as a Bullet rigid body and carries poses between the two. Add
 * builds the Bullet objects in a slot, reached from then on through the component's handle, and
 * puts the body in the world. PullPoses has to run before the Bullet world is stepped and
 * PushPoses after it, so that transforms moved by hand go in first and simulated poses come out.
 * Changes of activity, kinematic flag or collider go through Reinsert.
 */
#include "platform/physics/SimulatedBodies.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace th {

// One body's Bullet objects and bookkeeping; a null component marks a free slot. Members are
// destroyed in reverse order, so the body goes before the shapes it points to, and offsetShape
// before the shape it refers to without owning.
struct SimulatedBodies::Slot {
    RigidBody* component = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> offsetShape;  // the shape moved to the collider's centre
    std::unique_ptr<btRigidBody> body;
    const Collider* shapeCollider = nullptr;
    // Mass and inertia as built, kept so they can be restored after a kinematic spell has zeroed
    // Bullet's own.
    float mass = 1;
    Vec3 inertia;
    // The transform's pose at the last exchange; a transform that differs from it has been moved
    // from outside the simulation.
    Vec3 writtenPosition;
    Quat writtenRotation;
    bool inWorld = false;
};

SimulatedBodies::SimulatedBodies(btDiscreteDynamicsWorld& world) : _world(world) {}

// The world keeps raw pointers to the bodies, so they leave it before the slots free them; the
// world has to outlive this object.
SimulatedBodies::~SimulatedBodies() {
    for (Slot& slot : _slots) {
        if (slot.inWorld) {
            _world.removeRigidBody(slot.body.get());
        }
    }
}

void SimulatedBodies::Add(RigidBody& body) {
    if (body._body != 0) {
        return;
    }
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.component = &body;
    // Handles are the slot index plus one so that 0 can mean unregistered: slot 0 gives handle 1,
    // and Remove hands back 1 - 1 = 0 for a later Add.
    body._body = index + 1;
    Build(slot);
    Reinsert(slot);
}

void SimulatedBodies::Remove(RigidBody& body) {
    Slot* slot = SlotOf(body);
    if (!slot) {
        return;
    }
    if (slot->inWorld) {
        _world.removeRigidBody(slot->body.get());
    }
    _free.push_back(body._body - 1);
    // Assigning an empty Slot replaces members in declaration order, which would free the shapes
    // while the body still existed.
    slot->body.reset();  // before the shapes it points to
    *slot = Slot{};
    body._body = 0;
}

void SimulatedBodies::Refresh(RigidBody& body) {
    if (Slot* slot = SlotOf(body)) {
        // Flags and mass come first, because Bullet sorts bodies into static and moving ones as
        // they enter the world.
        ApplyKinematic(*slot);
        Reinsert(*slot);
    }
}

void SimulatedBodies::ShapeColliderChanged(const Collider& collider) {
    if (Slot* slot = SlotShapedBy(collider)) {
        Reinsert(*slot);
    }
}

void SimulatedBodies::ShapeColliderRemoved(const Collider& collider) {
    if (Slot* slot = SlotShapedBy(collider)) {
        slot->shapeCollider = nullptr;
        Reinsert(*slot);
    }
}

// A sleeping body would stay hanging once its support is gone, so bodies whose bounding boxes
// touch the given box are woken.
void SimulatedBodies::WakeNear(const Aabb& box) {
    for (Slot& slot : _slots) {
        if (!slot.inWorld) {
            continue;
        }
        btVector3 lo;
        btVector3 hi;
        slot.body->getAabb(lo, hi);
        if (Touch({FromBullet(lo), FromBullet(hi)}, box)) {
            slot.body->activate(true);
        }
    }
}

void SimulatedBodies::SetGravity(Vec3 gravity) {
    _world.setGravity(ToBullet(gravity));
    // Bullet's own setGravity passes the value only to active bodies in the world; this loop also
    // reaches sleeping ones and those outside it.
    for (Slot& slot : _slots) {
        if (slot.component && slot.component->_useGravity) {
            slot.body->setGravity(ToBullet(gravity));
        }
    }
}

void SimulatedBodies::PullPoses() {
    for (Slot& slot : _slots) {
        if (slot.inWorld) {
            PullPose(slot);
        }
    }
}

void SimulatedBodies::PushPoses() {
    for (Slot& slot : _slots) {
        if (slot.inWorld) {
            PushPose(slot);
        }
    }
}

void SimulatedBodies::AddVelocityChange(RigidBody& body, Vec3 delta) {
    // A kinematic body ignores this, as its motion comes from its transform. The wake is needed
    // because Bullet does not integrate a sleeping body.
    if (Slot* slot = SlotOf(body); slot && !body._isKinematic) {
        slot->body->setLinearVelocity(slot->body->getLinearVelocity() + ToBullet(delta));
        slot->body->activate(true);
    }
}

Vec3 SimulatedBodies::Velocity(const RigidBody& body) const {
    const Slot* slot = SlotOf(body);
    return slot ? FromBullet(slot->body->getLinearVelocity()) : Vec3::Zero();
}

void SimulatedBodies::SetVelocity(RigidBody& body, Vec3 velocity) {
    if (Slot* slot = SlotOf(body); slot && !body._isKinematic) {
        slot->body->setLinearVelocity(ToBullet(velocity));
        slot->body->activate(true);
    }
}

bool SimulatedBodies::IsSleeping(const RigidBody& body) const {
    const Slot* slot = SlotOf(body);
    return slot && !body._isKinematic && !slot->body->isActive();
}

SimulatedBodies::Slot* SimulatedBodies::SlotOf(const RigidBody& body) {
    return body._body != 0 ? &_slots[body._body - 1] : nullptr;
}

const SimulatedBodies::Slot* SimulatedBodies::SlotOf(const RigidBody& body) const {
    return body._body != 0 ? &_slots[body._body - 1] : nullptr;
}

// Only the collider chosen in Build finds a slot; a trigger or a second solid collider on the same
// object gives null.
SimulatedBodies::Slot* SimulatedBodies::SlotShapedBy(const Collider& collider) {
    RigidBody* owner = collider.Object().GetComponent<RigidBody>();
    Slot* slot = owner ? SlotOf(*owner) : nullptr;
    return slot && slot->shapeCollider == &collider ? slot : nullptr;
}

void SimulatedBodies::Build(Slot& slot) {
    RigidBody& component = *slot.component;
    const th::Transform& t = component.Object().Transform();
    for (Collider* c : component.Object().GetComponents<Collider>()) {
        if (!c->IsTrigger()) {
            slot.shapeCollider = c;
            break;
        }
    }
    // Bullet wants a shape even for a body that touches nothing: a small ball then.
    LocalShape local;
    local.radius = 0.05f;
    if (slot.shapeCollider) {
        local = LocalShapeOf(*slot.shapeCollider);
    }
    // The scale goes into the shape because a Bullet body's transform holds just rotation and
    // translation; position and rotation are left to the body.
    WorldShape placed = Place(local, Vec3::Zero(), Quat::Identity(), t.LossyScale());
    slot.shape = BulletShapeOf(placed);
    btCollisionShape* shape = slot.shape.get();
    // A Bullet body turns about the origin of its shape, which has to match the object's position,
    // so an off-centre collider is wrapped in a compound that shifts it.
    if (placed.center != Vec3::Zero()) {
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(placed.center)), shape);
        slot.offsetShape = std::move(compound);
        shape = slot.offsetShape.get();
    }
    // Bullet takes a mass of 0 as static, so zero and negative masses are raised to a tiny
    // positive one.
    slot.mass = std::max(component._mass, 1e-4f);
    btVector3 inertia;
    shape->calculateLocalInertia(slot.mass, inertia);
    slot.inertia = FromBullet(inertia);
    btRigidBody::btRigidBodyConstructionInfo info(slot.mass, nullptr, shape, inertia);
    // Bullet scales velocity by (1 - damping)^t, which this turns into exp(-drag * t): a drag of 1
    // gives a damping of about 0.632, leaving 0.368 of the speed after one second. Negative drag
    // counts as 0.
    info.m_linearDamping = 1.0f - std::exp(-std::max(component._drag, 0.0f));
    info.m_angularDamping = 0.05f;
    info.m_restitution = Clamp01(component._bounciness);
    info.m_rollingFriction = 0.05f;
    info.m_spinningFriction = 0.05f;
    slot.body = std::make_unique<btRigidBody>(info);
    slot.body->setWorldTransform(btTransform(ToBullet(t.Rotation()), ToBullet(t.Position())));
    slot.writtenPosition = t.Position();
    slot.writtenRotation = t.Rotation();
    if (!component._useGravity) {
        slot.body->setFlags(slot.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        slot.body->setGravity(btVector3(0, 0, 0));
    }
    ApplyKinematic(slot);
}

void SimulatedBodies::ApplyKinematic(Slot& slot) {
    btRigidBody& body = *slot.body;
    if (slot.component->_isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setMassProps(slot.mass, ToBullet(slot.inertia));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so the change is
        // forced to let the body fall asleep again.
        body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
}

// Bullet reads a body's collision filter only when it enters the world, so any change of
// activity or of its collider means taking it out and putting it back.
void SimulatedBodies::Reinsert(Slot& slot) {
    if (slot.inWorld) {
        _world.removeRigidBody(slot.body.get());
        slot.inWorld = false;
    }
    if (!slot.component->Object().IsActiveInHierarchy()) {
        return;
    }
    // A body whose collider is switched off still moves but touches nothing.
    bool touches = slot.shapeCollider && slot.shapeCollider->IsLive();
    // The world hands its gravity to every body it takes in but those built with
    // BT_DISABLE_WORLD_GRAVITY.
    _world.addRigidBody(slot.body.get(), kBodyGroup, touches ? (kBodyGroup | kStaticGroup) : 0);
    slot.inWorld = true;
}

void SimulatedBodies::PullPose(Slot& slot) {
    const th::Transform& t = slot.component->Object().Transform();
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    // Compared with the last exchanged pose and not with Bullet's, since rounding in the transform
    // would otherwise pass for a move.
    if (position == slot.writtenPosition && rotation == slot.writtenRotation) {
        return;
    }
    btTransform pose(ToBullet(rotation), ToBullet(position));
    slot.body->setWorldTransform(pose);
    if (!slot.component->_isKinematic) {
        // Kinematic bodies derive their velocity from the move; thrown ones keep theirs.
        slot.body->setInterpolationWorldTransform(pose);
    }
    slot.body->activate(true);
    slot.writtenPosition = position;
    slot.writtenRotation = rotation;
    // The broadphase has its own copy of the bounding box, which setting the transform does not
    // update.
    _world.updateSingleAabb(slot.body.get());
}

void SimulatedBodies::PushPose(Slot& slot) {
    if (slot.component->_isKinematic) {
        return;
    }
    // With no motion state in use, this is the pose after the last whole fixed step, not an
    // interpolated one.
    const btTransform& pose = slot.body->getWorldTransform();
    Vec3 position = FromBullet(pose.getOrigin());
    Quat rotation = FromBullet(pose.getRotation());
    if (position == slot.writtenPosition && rotation == slot.writtenRotation) {
        return;  // asleep or resting
    }
    th::Transform& t = slot.component->Object().Transform();
    t.SetPositionAndRotation(position, rotation);
    // Read back: the transform normalises and may lose bits through a parent.
    slot.writtenPosition = t.Position();
    slot.writtenRotation = t.Rotation();
}

}  // namespace th
