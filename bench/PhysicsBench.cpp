#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Budget: a sphere overlap query among 1,500 colliders in at most 3 us. The engine's query walks
// the collider tree and runs exact shape tests; Bullet's own contactTest is measured beside it.
//
// 1,500 colliders over a 60 x 60 m field, some 0.4 per square metre: a third each of spheres,
// upright capsules and turned boxes, one in ten a trigger volume. The queries are strike reaches
// of 1.5 m at random points of the field, touching four to five colliders each.
constexpr int kColliderCount = 1500;
constexpr float kField = 60;
constexpr float kReach = 1.5f;

enum class Kind { Sphere, Capsule, Box };

struct Placed {
    Kind kind;
    Vec3 position;
    float yaw;  // degrees
    float radius;
    float height;  // capsule
    Vec3 size;     // box
    bool isTrigger;
};

std::vector<Placed> Field() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0, kField);
    std::uniform_real_distribution<float> turn(0, 360);
    std::uniform_real_distribution<float> extent(0.3f, 1.2f);
    std::vector<Placed> field;
    for (int i = 0; i < kColliderCount; ++i) {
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

std::string Vec(Vec3 v) {
    std::string text = "[";
    text += std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
    return text + "]";
}

std::string SceneOf(const std::vector<Placed>& field) {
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

std::vector<Vec3> QueryPoints() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(0, kField);
    std::vector<Vec3> points(1024);
    for (Vec3& p : points) {
        p = {across(random), 0, across(random)};
    }
    return points;
}

void OverlapSphereAmong1500Colliders(benchmark::State& state) {
    TestEngine t;
    t.Load(SceneOf(Field()));
    t.Step();
    const std::vector<Vec3> points = QueryPoints();
    std::vector<Collider*> found;
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        t.engine.Physics().OverlapSphere(points[next++ % points.size()], kReach, found);
        hits += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(OverlapSphereAmong1500Colliders)->Unit(benchmark::kMicrosecond);

// The same field in a bare Bullet collision world, queried with contactTest: the figure the
// engine's own query is measured against.
class BulletField {
public:
    explicit BulletField(const std::vector<Placed>& field) {
        for (const Placed& p : field) {
            auto object = std::make_unique<btCollisionObject>();
            _shapes.push_back(ShapeOf(p));
            object->setCollisionShape(_shapes.back().get());
            Quat q = Quat::Euler({0, p.yaw, 0});
            object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                                  btVector3(p.position.x, p.position.y, p.position.z)));
            _world.addCollisionObject(object.get());
            _objects.push_back(std::move(object));
        }
        _world.updateAabbs();
    }
    ~BulletField() {
        for (auto& object : _objects) {
            _world.removeCollisionObject(object.get());
        }
    }

    // Every object touching the sphere, each once.
    void Query(Vec3 center, float radius, std::vector<const btCollisionObject*>& found) {
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
        Collect collect(found);
        _world.contactTest(&probe, collect);
    }

private:
    struct Collect : btCollisionWorld::ContactResultCallback {
        explicit Collect(std::vector<const btCollisionObject*>& found) : found(found) { found.clear(); }
        // Bullet also reports points up to its contact threshold apart; only touching ones count.
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper* other, int, int) override {
            const btCollisionObject* object = other->getCollisionObject();
            if (point.getDistance() <= 0 && std::find(found.begin(), found.end(), object) == found.end()) {
                found.push_back(object);
            }
            return 0;
        }
        std::vector<const btCollisionObject*>& found;
    };

    static std::unique_ptr<btCollisionShape> ShapeOf(const Placed& p) {
        switch (p.kind) {
            case Kind::Sphere:
                return std::make_unique<btSphereShape>(p.radius);
            case Kind::Capsule:
                return std::make_unique<btCapsuleShape>(p.radius, std::max(0.0f, p.height - 2 * p.radius));
            case Kind::Box:
                break;
        }
        return std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

void BulletContactTestAmong1500Colliders(benchmark::State& state) {
    BulletField world(Field());
    const std::vector<Vec3> points = QueryPoints();
    std::vector<const btCollisionObject*> found;
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        world.Query(points[next++ % points.size()], kReach, found);
        hits += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits/query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BulletContactTestAmong1500Colliders)->Unit(benchmark::kMicrosecond);

// The physics share of a frame over the same field: shapes synced, the world stepped, every
// trigger's overlaps compared with the last frame's.
void PhysicsStepOver1500Colliders(benchmark::State& state) {
    TestEngine t;
    t.Load(SceneOf(Field()));
    t.Step();
    for (auto _ : state) {
        t.engine.Physics().Step(1.0f / 60);
    }
}
BENCHMARK(PhysicsStepOver1500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
