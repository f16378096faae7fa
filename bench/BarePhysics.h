#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "BenchScenes.h"
#include "platform/core/Math.h"

namespace th {

// Bullet by itself, for the benchmarks to measure the engine's physics against in the same run,
// doing the same work the plain way: a btDiscreteDynamicsWorld holding the ground and the
// buildings as static boxes, the characters as static capsules that are moved every step (their
// pose set and their box refiled), the pickups as bodies, and each pickup's collection zone as a
// btGhostObject that follows its body and whose overlapping pairs are read after every step.
class BarePhysics {
public:
    BarePhysics();
    ~BarePhysics();
    BarePhysics(const BarePhysics&) = delete;
    BarePhysics& operator=(const BarePhysics&) = delete;

    void AddBox(Vec3 center, Vec3 halfExtents);
    // A character standing at `feet`, upright; its index among the walkers.
    std::size_t AddWalker(float radius, float height, Vec3 feet);
    // Taken out of the world (a character that died) or put back; not part of the measured time.
    void SetWalkerIn(std::size_t walker, bool in);
    std::size_t AddPickup(const PlacedPickup& pickup, bool withZone);
    void Throw(std::size_t pickup, Vec3 velocity);

    // The time to measure: every walker in the world moved to its place in `feet`, the world
    // stepped, the zones of moving bodies moved with them, and every zone's overlaps read.
    void Step(const std::vector<Vec3>& feet, float deltaTime);
    // Overlaps read over all steps, so that the reading cannot be left out.
    std::size_t OverlapsRead() const { return _overlapsRead; }

private:
    struct Walker {
        std::unique_ptr<btCollisionObject> object;
        float halfHeight;
        bool in = true;
    };
    struct Body {
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btGhostObject> zone;
    };

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    btGhostPairCallback _ghostPairs;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::vector<Walker> _walkers;
    std::vector<Body> _bodies;
    btCollisionShape* _woodShape = nullptr;
    btCollisionShape* _goldShape = nullptr;
    btCollisionShape* _zoneShape = nullptr;
    std::size_t _overlapsRead = 0;
};

}  // namespace th
