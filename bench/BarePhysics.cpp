/*
 * Builds a Bullet world of static boxes, character capsules and pickup bodies with optional ghost
 * zones, then advances it with the characters placed by the caller. Step puts the walkers at their
 * given positions, simulates, moves the zones after their bodies and finally reads the overlaps.
 * Walkers and pickups are known by the index their Add method returned, which stays the same
 * because nothing is erased from the lists. Bullet keeps plain pointers, so this class owns the
 * shapes and objects and must keep them alive while the world holds them.
 */
#include "BarePhysics.h"

namespace th {

namespace {

constexpr float kFixedStep = 1.0f / 60;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}

btTransform PoseOf(Vec3 position, float yawDegrees) {
    const Quat q = Quat::Euler({0, yawDegrees, 0});
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(position));
}

}  // namespace

BarePhysics::BarePhysics() {
    _world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet fills a ghost object's overlap list through this callback; without it the zones would
    // read as empty. It is set before any zone is added, so no pair is missed.
    _broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&_ghostPairs);
    // btBoxShape takes half extents, so wood of 0.6 by 0.3 by 0.3 is passed as 0.3, 0.15, 0.15.
    // Pickups of one kind share a single shape.
    _shapes.push_back(std::make_unique<btBoxShape>(ToBt(PlacedPickup::kWoodSize * 0.5f)));
    _woodShape = _shapes.back().get();
    _shapes.push_back(std::make_unique<btSphereShape>(PlacedPickup::kGoldRadius));
    _goldShape = _shapes.back().get();
    _shapes.push_back(std::make_unique<btSphereShape>(PlacedPickup::kZoneRadius));
    _zoneShape = _shapes.back().get();
}

// Members are destroyed in reverse order of declaration, so the objects would be freed before the
// world that points to them. They are taken out here first, skipping walkers that are already out.
BarePhysics::~BarePhysics() {
    for (Body& b : _bodies) {
        if (b.zone) {
            _world.removeCollisionObject(b.zone.get());
        }
        _world.removeRigidBody(b.body.get());
    }
    for (Walker& w : _walkers) {
        if (w.in) {
            _world.removeCollisionObject(w.object.get());
        }
    }
    for (auto& object : _statics) {
        _world.removeCollisionObject(object.get());
    }
}

void BarePhysics::AddBox(Vec3 center, Vec3 halfExtents) {
    _shapes.push_back(std::make_unique<btBoxShape>(ToBt(halfExtents)));
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(_shapes.back().get());
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setActivationState(ISLAND_SLEEPING);
    // In the static group and accepting only the default group, boxes and walkers form no pairs
    // among themselves, only with pickups and zones.
    _world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::DefaultFilter);
    _statics.push_back(std::move(object));
}

std::size_t BarePhysics::AddWalker(float radius, float height, Vec3 feet) {
    // Bullet's capsule height covers only the part between the two cap centres. A character 1.8
    // tall with radius 0.4 gives 1.8 - 0.8 = 1.0, and its centre lies 0.9 above the feet.
    _shapes.push_back(std::make_unique<btCapsuleShape>(radius, height - 2 * radius));
    Walker walker{std::make_unique<btCollisionObject>(), height * 0.5f};
    walker.object->setCollisionShape(_shapes.back().get());
    walker.object->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), ToBt(feet + Vec3{0, walker.halfHeight, 0})));
    walker.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    walker.object->setActivationState(ISLAND_SLEEPING);
    _world.addCollisionObject(walker.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::DefaultFilter);
    _walkers.push_back(std::move(walker));
    return _walkers.size() - 1;
}

// Does nothing if the state is unchanged, so it can be called every frame without adding or
// removing an object twice. A walker that is out keeps its index and its entry in `feet`.
void BarePhysics::SetWalkerIn(std::size_t index, bool in) {
    Walker& walker = _walkers[index];
    if (walker.in == in) {
        return;
    }
    walker.in = in;
    if (in) {
        _world.addCollisionObject(walker.object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::DefaultFilter);
    } else {
        _world.removeCollisionObject(walker.object.get());
    }
}

std::size_t BarePhysics::AddPickup(const PlacedPickup& p, bool withZone) {
    btCollisionShape& shape = p.wood ? *_woodShape : *_goldShape;
    btVector3 inertia;
    shape.calculateLocalInertia(PlacedPickup::kMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(PlacedPickup::kMass, nullptr, &shape, inertia);
    info.m_angularDamping = 0.05f;
    info.m_rollingFriction = 0.05f;
    info.m_spinningFriction = 0.05f;
    Body body{std::make_unique<btRigidBody>(info), nullptr};
    // The pose is set before the body joins the world, which files its bounding box from it.
    body.body->setWorldTransform(PoseOf(p.position, p.yaw));
    _world.addRigidBody(body.body.get());
    if (withZone) {
        body.zone = std::make_unique<btGhostObject>();
        body.zone->setCollisionShape(_zoneShape);
        body.zone->setWorldTransform(body.body->getWorldTransform());
        // The zone reports overlaps but pushes nothing.
        body.zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Asleep like the static world, so that no contacts are computed between a zone and what
        // lies still in it; the broadphase keeps its pairs all the same.
        body.zone->setActivationState(ISLAND_SLEEPING);
        _world.addCollisionObject(body.zone.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    }
    _bodies.push_back(std::move(body));
    return _bodies.size() - 1;
}

// Adds to the current velocity instead of replacing it. The body is woken because Bullet does not
// move a sleeping one.
void BarePhysics::Throw(std::size_t pickup, Vec3 velocity) {
    btRigidBody& body = *_bodies[pickup].body;
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(velocity));
    body.activate(true);
}

// `feet` needs an entry for each walker ever added, in index order, including those that are out.
void BarePhysics::Step(const std::vector<Vec3>& feet, float deltaTime) {
    for (std::size_t i = 0; i < _walkers.size(); ++i) {
        Walker& walker = _walkers[i];
        if (walker.in) {
            walker.object->getWorldTransform().setOrigin(ToBt(feet[i] + Vec3{0, walker.halfHeight, 0}));
            _world.updateSingleAabb(walker.object.get());
        }
    }
    // Runs at most two steps of 1/60 s. A deltaTime of 0.075 s holds 4.5 of them: two are run, two
    // are dropped and the half is carried over to the next call.
    _world.stepSimulation(deltaTime, 2, kFixedStep);
    for (Body& b : _bodies) {
        // A sleeping body stays where it is, so its zone can stay too.
        if (b.zone && b.body->isActive()) {
            b.zone->setWorldTransform(b.body->getWorldTransform());
            _world.updateSingleAabb(b.zone.get());
        }
    }
    for (Body& b : _bodies) {
        if (b.zone) {
            const int count = b.zone->getNumOverlappingObjects();
            for (int k = 0; k < count; ++k) {
                // Counts whatever has a bounding box overlapping the zone's, the zone's own pickup
                // included.
                _overlapsRead += b.zone->getOverlappingObject(k) != nullptr;
            }
        }
    }
}

}  // namespace th
