#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BarePhysics.h"
#include "BenchScenes.h"
#include "StepTimes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldShape.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Budget: a sphere overlap query among 1,500 colliders no slower than Bullet's broadphase
// aabbTest plus the exact shape test, same hits, in the same run (`bare_ratio` <= 1).
//
// 1,500 colliders over a 60 x 60 m field, some 0.4 per square metre: a third each of spheres,
// upright capsules and turned boxes, one in ten a trigger volume. The queries are strike reaches
// of 1.5 m at random points of the field, touching four to five colliders each.
constexpr int kColliderCount = 1500;
constexpr float kField = 60;
constexpr float kReach = 1.5f;

// Field casts i % 3 to this type, so the order counts: 0 is a sphere, 1 a capsule, 2 a box.
enum class Kind { Sphere, Capsule, Box };

// One collider, described independently of both physics sides. Field fills in every member
// whatever the kind, and the conversions read only those that the kind needs.
struct Placed {
    Kind kind;
    Vec3 position;
    float yaw;  // degrees
    float radius;
    float height;  // capsule
    Vec3 size;     // box
    // Reaches the engine's scene only; the Bullet field treats a trigger like any other collider.
    bool isTrigger;
};

// The fixed seed gives both benchmarks that call this the same field. The draws share one
// generator, and braces evaluate their elements left to right, so adding or moving a draw changes
// all the colliders after it.
std::vector<Placed> Field() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0, kField);
    std::uniform_real_distribution<float> turn(0, 360);
    std::uniform_real_distribution<float> extent(0.3f, 1.2f);
    std::vector<Placed> field;
    for (int i = 0; i < kColliderCount; ++i) {
        // Kinds repeat every 3 and triggers every 10, so triggers fall on all kinds: 0 is a
        // sphere, 10 a capsule, 20 a box. Radii lie between 0.15 and 0.6, so a capsule 1.8 high
        // keeps a straight part of at least 0.6.
        Placed p{static_cast<Kind>(i % 3),
                 {across(random), 0, across(random)},
                 turn(random),
                 extent(random) * 0.5f,
                 1.8f,
                 {extent(random), extent(random), extent(random)},
                 i % 10 == 0};
        field.push_back(p);
    }
    return field;
}

// Writes one object with one collider for each entry, in field order. The overlap benchmark
// numbers the engine's colliders by that order.
std::string SceneOf(const std::vector<Placed>& field) {
    // The Bullet side reports triggers as hits, so the engine's queries must include them as well
    // or the two hit lists would differ.
    std::string json = R"({"physics": {"queriesHitTriggers": true}, "objects": [)";
    for (std::size_t i = 0; i < field.size(); ++i) {
        const Placed& p = field[i];
        std::string shape;
        switch (p.kind) {
            case Kind::Sphere:
                shape = R"("type": "SphereCollider", "radius": )" + std::to_string(p.radius);
                break;
            case Kind::Capsule:
                shape = R"("type": "CapsuleCollider", "radius": )" + std::to_string(p.radius) +
                        R"(, "height": )" + std::to_string(p.height);
                break;
            case Kind::Box:
                shape = R"("type": "BoxCollider", "size": )" + Vec(p.size);
                break;
        }
        json += std::string(i ? ", " : "") + R"({"name": "C", "position": )" + Vec(p.position) +
                R"(, "rotation": [0, )" + std::to_string(p.yaw) + R"(, 0], "components": [{)" + shape +
                R"(, "isTrigger": )" + (p.isTrigger ? "true" : "false") + "}]}";
    }
    return json + "]}";
}

// The points lie at height 0, where the colliders have their centres. The seed differs from the
// field's, so the points do not simply repeat the positions drawn there.
std::vector<Vec3> QueryPoints() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(0, kField);
    std::vector<Vec3> points(1024);
    for (Vec3& p : points) {
        p = {across(random), 0, across(random)};
    }
    return points;
}

// The rotation comes from the engine's own Quat::Euler, so Bullet's objects turn by the same
// convention as the engine's. Both bare worlds place objects through this.
btTransform PoseOf(Vec3 position, float yaw) {
    const Quat q = Quat::Euler({0, yaw, 0});
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(position.x, position.y, position.z));
}

// The same field in a bare Bullet collision world, queried the plain way: the broadphase's
// aabbTest for the candidates, then the same exact shape test the engine uses, and the hits put
// in creation order as the engine returns them.
class BroadphaseField {
public:
    // Bullet keeps the raw pointers to shapes and objects it is given. They stay valid while the
    // vectors grow because the vectors hold unique_ptrs, which move without moving what they own.
    explicit BroadphaseField(const std::vector<Placed>& field) {
        for (std::size_t i = 0; i < field.size(); ++i) {
            const Placed& p = field[i];
            auto object = std::make_unique<btCollisionObject>();
            _bulletShapes.push_back(BulletShapeOf(p));
            object->setCollisionShape(_bulletShapes.back().get());
            object->setWorldTransform(PoseOf(p.position, p.yaw));
            // The field index travels with the object, and Collect reads it back as the hit.
            object->setUserIndex(static_cast<int>(i));
            _world.addCollisionObject(object.get());
            _objects.push_back(std::move(object));
            _shapes.push_back(ShapeOf(p));
        }
        // Nothing moves after this, so refreshing the boxes once serves all the queries.
        _world.updateAabbs();
    }
    // The world does not own its objects, and its destructor still visits those registered with
    // it. Members are destroyed in reverse order, _objects before _world, so the objects have to
    // be taken out first.
    ~BroadphaseField() {
        for (auto& object : _objects) {
            _world.removeCollisionObject(object.get());
        }
    }

    // The indices of the colliders touching the sphere, in field order.
    void Query(Vec3 center, float radius, std::vector<int>& found) {
        // Clearing keeps the capacity, so a caller that passes the same vector again rarely pays
        // for an allocation.
        found.clear();
        Collect collect(found);
        const btVector3 r(radius, radius, radius);
        const btVector3 c(center.x, center.y, center.z);
        // The box around the sphere finds too much: with a reach of 1.5 its corners are about 2.6
        // from the centre. The exact test below drops such candidates.
        _world.getBroadphase()->aabbTest(c - r, c + r, collect);
        std::erase_if(found, [&](int i) { return !SphereOverlaps(center, radius, _shapes[i]); });
        // The broadphase reports in the order of its tree, while the benchmark compares the lists
        // element by element.
        std::sort(found.begin(), found.end());
    }

private:
    struct Collect : btBroadphaseAabbCallback {
        explicit Collect(std::vector<int>& found) : found(found) {}
        bool process(const btBroadphaseProxy* proxy) override {
            // addCollisionObject stores the collision object as the proxy's client object, which
            // makes this cast valid.
            found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
            return true;
        }
        std::vector<int>& found;
    };

    static WorldShape ShapeOf(const Placed& p) {
        WorldShape shape;
        shape.center = p.position;
        shape.rotation = Quat::Euler({0, p.yaw, 0});
        switch (p.kind) {
            case Kind::Sphere:
                shape.kind = ShapeKind::Sphere;
                shape.radius = p.radius;
                break;
            case Kind::Capsule:
                shape.kind = ShapeKind::Capsule;
                shape.radius = p.radius;
                // The distance from the middle to the centre of a cap: height 1.8 and radius 0.4
                // give 0.9 - 0.4 = 0.5. A capsule lower than its own diameter is clamped to 0 and
                // becomes a sphere.
                shape.halfSegment = std::max(0.0f, p.height * 0.5f - p.radius);
                break;
            case Kind::Box:
                shape.kind = ShapeKind::Box;
                shape.halfExtents = p.size * 0.5f;
                break;
        }
        return shape;
    }

    static std::unique_ptr<btCollisionShape> BulletShapeOf(const Placed& p) {
        switch (p.kind) {
            case Kind::Sphere:
                return std::make_unique<btSphereShape>(p.radius);
            case Kind::Capsule:
                // Bullet takes the whole length between the cap centres, without the caps: 1.8 -
                // 0.8 = 1.0 for radius 0.4, twice the halfSegment of ShapeOf.
                return std::make_unique<btCapsuleShape>(p.radius, std::max(0.0f, p.height - 2 * p.radius));
            case Kind::Box:
                break;
        }
        // Boxes leave the switch to end here, so every path returns a shape. btBoxShape takes half
        // extents, hence the 0.5.
        return std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
    }

    // The declaration order matters: _world is built from pointers to the three members above it
    // and must be destroyed before them.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> _bulletShapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<WorldShape> _shapes;
};

// Both paths answer every query point once and must agree; then they take turns answering the
// whole set of points, so that both see the same state of the machine. A round is the whole set
// of points; `bare_ratio` is the median engine round over the median bare round, of CPU time.
void OverlapSphereAmong1500Colliders(benchmark::State& state) {
    constexpr int kRounds = 300;
    const std::vector<Placed> field = Field();
    const std::vector<Vec3> points = QueryPoints();
    for (auto _ : state) {
        TestEngine t;
        t.Load(SceneOf(field));
        t.Step();
        BroadphaseField bare(field);
        std::unordered_map<const Collider*, int> indexOf;
        for (Component* component : t.engine.Components()) {
            if (auto* collider = dynamic_cast<Collider*>(component)) {
                indexOf.emplace(collider, static_cast<int>(indexOf.size()));
            }
        }

        std::vector<Collider*> found;
        std::vector<int> engineHits;
        std::vector<int> bareHits;
        std::size_t hits = 0;
        for (Vec3 point : points) {
            t.engine.Physics().OverlapSphere(point, kReach, found);
            engineHits.clear();
            for (const Collider* collider : found) {
                engineHits.push_back(indexOf.at(collider));
            }
            bare.Query(point, kReach, bareHits);
            if (engineHits != bareHits) {
                state.SkipWithError("the engine's query and the bare broadphase found different colliders");
                return;
            }
            hits += found.size();
        }

        StepTimes engineRounds, bareRounds;
        for (int round = 0; round < kRounds; ++round) {
            engineRounds.Time([&] {
                for (Vec3 point : points) {
                    t.engine.Physics().OverlapSphere(point, kReach, found);
                    benchmark::DoNotOptimize(found.data());
                }
            });
            bareRounds.Time([&] {
                for (Vec3 point : points) {
                    bare.Query(point, kReach, bareHits);
                    benchmark::DoNotOptimize(bareHits.data());
                }
            });
        }
        const double perQuery = 1e3 / static_cast<double>(points.size());  // ms per round to us per query
        state.SetIterationTime(engineRounds.TotalCpuSeconds());
        engineRounds.Report(state);
        bareRounds.Report(state, "bare_");
        state.counters["us_per_query"] = engineRounds.MedianMs() * perQuery;
        state.counters["bare_us_per_query"] = bareRounds.MedianMs() * perQuery;
        state.counters["bare_ratio"] = MedianRatio(engineRounds, bareRounds);
        state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(points.size());
    }
}
BENCHMARK(OverlapSphereAmong1500Colliders)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The physics share of a frame over the same field, where nothing moves: shapes checked, the
// world stepped, every trigger's overlaps compared with the last frame's. No baseline: it shows
// what a still scene costs (Google Benchmark's own timing, wall and process CPU).
void PhysicsStepOver1500Colliders(benchmark::State& state) {
    TestEngine t;
    t.Load(SceneOf(Field()));
    // The first step after loading is taken before the measurement, so its one-off work is not
    // counted.
    t.Step();
    for (auto _ : state) {
        t.engine.Physics().Step(1.0f / 60);
    }
}
BENCHMARK(PhysicsStepOver1500Colliders)->Unit(benchmark::kMicrosecond);

// Budget: the engine's physics step at most 1.5 times a bare Bullet step doing the same work
// (`bare_ratio`, of medians of CPU time).
//
// A thousand characters (capsule colliders without bodies, as the crowd moves them) walk in
// circles over a field where 500 pickups lie, each with its collection zone; every half second
// ten pickups are thrown up among them. Timed on the engine's side: the characters' transforms
// set and the physics step (shapes brought up to date, bodies stepped, every zone's overlaps
// compared with the last frame's). Timed beside it, in the same run: BarePhysics with the same
// bodies, the characters moved the same way and the zones as ghost objects whose pairs are read.
constexpr int kWalkers = 1000;
constexpr int kLyingPickups = 500;
constexpr int kStepFrames = 600;
constexpr float kStep = 1.0f / 60;
constexpr float kFieldHalf = 40;
constexpr float kWalkerRadius = 0.4f;
constexpr float kWalkerHeight = 1.8f;

// A circular path on the ground, with the phase in radians.
struct Walk {
    Vec3 centre;
    float radius;
    float phase;
};

std::vector<Walk> Walks() {
    std::mt19937 random(17);
    // The margin of 4 equals the largest radius drawn below, so a centre at 36 still keeps its
    // walker's position within the floor's edge at 40.
    std::uniform_real_distribution<float> across(-kFieldHalf + 4, kFieldHalf - 4);
    std::uniform_real_distribution<float> size(1, 4);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    std::vector<Walk> walks;
    for (int i = 0; i < kWalkers; ++i) {
        walks.push_back({{across(random), 0, across(random)}, size(random), angle(random)});
    }
    return walks;
}

// At three units per second round its circle.
Vec3 WalkerAt(const Walk& w, int frame) {
    // Angle is distance over radius: on a circle of radius 2, frame 60 has covered 3 units and
    // turned by 1.5 radians. The position depends on the frame alone, so both sides can compute it
    // separately without drifting apart.
    const float a = w.phase + 3.0f * kStep * static_cast<float>(frame) / w.radius;
    return w.centre + Vec3{std::cos(a) * w.radius, 0, std::sin(a) * w.radius};
}

// Seeded with the pickup's index, so the separate calls for the engine and for Bullet give the
// same velocity.
Vec3 ThrowOf(int pickup) {
    std::mt19937 random(static_cast<unsigned>(pickup));
    std::uniform_real_distribution<float> side(-2, 2);
    return {side(random), 5, side(random)};
}

std::string WalkersScene(const std::vector<PlacedPickup>& pickups, const std::vector<Walk>& walks) {
    std::string json = R"({"objects": [)" + Floor(2 * kFieldHalf);
    for (const PlacedPickup& p : pickups) {
        json += ", " + PickupObject(p, true);
    }
    for (const Walk& w : walks) {
        json += R"(, {"name": "Walker", "position": )" + Vec(WalkerAt(w, 0)) +
                R"(, "components": [{"type": "CapsuleCollider", "radius": )" + std::to_string(kWalkerRadius) +
                R"(, "height": )" + std::to_string(kWalkerHeight) + R"(, "center": )" +
                Vec({0, kWalkerHeight * 0.5f, 0}) + "}]}";
    }
    return json + "]}";
}

void PhysicsStepWithAThousandCharactersWalkingAmongPickups(benchmark::State& state) {
    const std::vector<PlacedPickup> pickups = PickupsLying(kLyingPickups, kFieldHalf - 2, 29);
    const std::vector<Walk> walks = Walks();
    for (auto _ : state) {
        TestEngine t;
        t.Load(WalkersScene(pickups, walks));
        std::vector<th::Transform*> walkers;
        std::vector<RigidBody*> bodies;
        for (Component* component : t.engine.Components()) {
            if (auto* body = dynamic_cast<RigidBody*>(component)) {
                bodies.push_back(body);
            } else if (component->Object().Name() == "Walker") {
                walkers.push_back(&component->Object().Transform());
            }
        }
        BarePhysics bare;
        bare.AddBox({0, -0.5f, 0}, {kFieldHalf, 0.5f, kFieldHalf});
        for (const PlacedPickup& p : pickups) {
            bare.AddPickup(p, true);
        }
        for (const Walk& w : walks) {
            bare.AddWalker(kWalkerRadius, kWalkerHeight, WalkerAt(w, 0));
        }
        std::vector<Vec3> feet(walks.size());
        StepTimes engineSteps, bareSteps;
        for (int frame = 1; frame <= kStepFrames; ++frame) {
            if (frame % 30 == 0) {
                for (int k = 0; k < 10; ++k) {
                    const int pickup = (frame / 30 * 10 + k) * 7 % kLyingPickups;
                    bodies[static_cast<std::size_t>(pickup)]->AddVelocityChange(ThrowOf(pickup));
                    bare.Throw(static_cast<std::size_t>(pickup), ThrowOf(pickup));
                }
            }
            for (std::size_t i = 0; i < walks.size(); ++i) {
                feet[i] = WalkerAt(walks[i], frame);
            }
            engineSteps.Time([&] {
                for (std::size_t i = 0; i < walkers.size(); ++i) {
                    walkers[i]->SetPosition(feet[i]);
                }
                t.engine.Physics().Step(kStep);
            });
            bareSteps.Time([&] { bare.Step(feet, kStep); });
        }
        state.SetIterationTime(engineSteps.TotalCpuSeconds());
        engineSteps.Report(state);
        bareSteps.Report(state, "bare_");
        state.counters["bare_ratio"] = MedianRatio(engineSteps, bareSteps);
        state.counters["bare_overlaps_read"] = static_cast<double>(bare.OverlapsRead());
    }
}
BENCHMARK(PhysicsStepWithAThousandCharactersWalkingAmongPickups)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
