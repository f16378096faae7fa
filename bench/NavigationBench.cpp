#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/AvoidancePriority.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

constexpr int kAgents = 500;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 30;

// Two groups of 250 on either side of a field with a few blocks, each walking to the mirror
// image of its start and back again, so that the groups keep crossing through each other.
Vec3 Start(int i) {
    const int group = i % 2, slot = i / 2;
    const float x = -34 + static_cast<float>(slot % 10) * 1.5f;
    const float z = -28 + static_cast<float>(slot / 10) * 2.3f;
    return group == 0 ? Vec3{x, 0, z} : Vec3{-x, 0, -z};
}

Vec3 Mirror(Vec3 p) {
    return {-p.x, p.y, -p.z};
}

std::string CrowdScene() {
    std::string json = R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [80, 1, 70], "navigation": "walkable"}]})";
    for (int b = 0; b < 4; ++b) {
        json += R"(, {"name": "Block", "position": [)" + std::to_string(-12 + b * 8) + R"(, 1, )" +
                std::to_string(b % 2 ? 6 : -6) +
                R"(], "components": [{"type": "BoxCollider", "size": [3, 2, 6], "navigation": "obstacle"}]})";
    }
    for (int i = 0; i < kAgents; ++i) {
        const Vec3 p = Start(i);
        json += R"(, {"name": "Agent", "position": [)" + std::to_string(p.x) + ", 0, " + std::to_string(p.z) +
                R"(], "components": [{"type": "NavAgent", "radius": 0.5}]})";
    }
    return json + "]}";
}

// The same agents as the crowd of the engine, set up the way the engine sets up a NavAgent with
// the scene's defaults, on a mesh built from the same shapes with the same settings.
class BareCrowd {
public:
    BareCrowd(const PhysicsWorld& physics, const NavigationSettings& settings,
              const std::vector<Vec3>& starts) {
        std::vector<NavigationShape> shapes;
        physics.CollectNavigationShapes(shapes);
        std::string problem;
        _mesh.Build(shapes, settings, problem);
        _query->init(&_mesh.Mesh(), 2048);
        _crowd->init(settings.maxAgents, settings.agentRadius, &_mesh.Mesh());
        ConfigurePriorityBands(*_crowd);
        dtCrowdAgentParams params{};
        params.radius = 0.5f;
        params.height = 2;
        params.maxAcceleration = 20;
        params.maxSpeed = 3.5f;
        params.collisionQueryRange = params.radius * 12;
        params.pathOptimizationRange = params.radius * 30;
        params.separationWeight = PrioritySeparationWeight(50);
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        params.obstacleAvoidanceType = AvoidanceConfiguration(50, SamplingQuality::Fine);
        for (const Vec3& asked : starts) {
            const Vec3 start = Snap(asked);
            _destinations.push_back(start);
            Request(_crowd->addAgent(&start.x, &params), Mirror(asked));
        }
    }

    void Update() { _crowd->update(kFrame, nullptr); }

    Vec3 Position(int i) {
        const float* p = _crowd->getAgent(i)->npos;
        return {p[0], p[1], p[2]};
    }

    // Sends the agents that arrived back the way they came.
    void TurnArrivals() {
        for (int i = 0; i < static_cast<int>(_destinations.size()); ++i) {
            if (Distance(Position(i), _destinations[i]) < 0.6f) {
                Request(i, Mirror(_destinations[i]));
            }
        }
    }

private:
    Vec3 Snap(Vec3 p) {
        const float extents[3] = {2, 4, 2};
        float nearest[3];
        _query->findNearestPoly(&p.x, extents, &_filter, &_ref, nearest);
        return {nearest[0], nearest[1], nearest[2]};
    }
    void Request(int i, Vec3 destination) {
        const Vec3 onMesh = Snap(destination);
        _destinations[i] = onMesh;
        _crowd->requestMoveTarget(i, _ref, &onMesh.x);
    }

    TiledNavMesh _mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> _query{dtAllocNavMeshQuery(),
                                                                      dtFreeNavMeshQuery};
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> _crowd{dtAllocCrowd(), dtFreeCrowd};
    dtQueryFilter _filter;
    dtPolyRef _ref = 0;
    std::vector<Vec3> _destinations;
};

void TurnArrivals(const std::vector<NavAgent*>& agents) {
    for (NavAgent* agent : agents) {
        if (Distance(agent->Object().Transform().Position(), agent->Destination()) < 0.6f) {
            agent->SetDestination(Mirror(agent->Destination()));
        }
    }
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One frame of the engine (whose only work here is the crowd and the agents' transforms) against
// the bare crowd update of the same agents, frame for frame in the same run. The reported time
// is the engine frame; "overhead" is engine time over bare time.
void CrowdFrameOfFiveHundredAgentsThroughNavAgent(benchmark::State& state) {
    TestEngine t;
    t.Load(CrowdScene());
    std::vector<NavAgent*> agents;
    std::vector<Vec3> starts;
    for (Component* component : t.engine.Components()) {
        if (auto* agent = dynamic_cast<NavAgent*>(component)) {
            starts.push_back(agent->Object().Transform().Position());
            agent->SetDestination(Mirror(starts.back()));
            agents.push_back(agent);
        }
    }
    BareCrowd bare(t.engine.Physics(), t.engine.Navigation().Settings(), starts);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        t.Step(1, kFrame);
        bare.Update();
    }
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        t.Step(1, kFrame);
        auto middle = std::chrono::steady_clock::now();
        bare.Update();
        auto end = std::chrono::steady_clock::now();
        engineSeconds += Seconds(middle - begin);
        bareSeconds += Seconds(end - middle);
        state.SetIterationTime(Seconds(middle - begin));
        TurnArrivals(agents);
        bare.TurnArrivals();
    }
    // The comparison is fair only while both crowds do the same work.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (Distance(agents[i]->Object().Transform().Position(), bare.Position(static_cast<int>(i))) >
            0.01f) {
            state.SkipWithError("the engine's crowd and the bare crowd went apart");
            return;
        }
    }
    state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["overhead"] = engineSeconds / bareSeconds;
}
BENCHMARK(CrowdFrameOfFiveHundredAgentsThroughNavAgent)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
