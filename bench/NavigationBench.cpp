#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BareCrowd.h"
#include "BenchScenes.h"
#include "StepTimes.h"
#include "game/combat/ArmyFixtures.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Budget: the engine's crowd frame at most 1.1 times the bare crowd update (`bare_ratio`, of
// medians of CPU time).
//
// Two groups of 250 on either side of a field with a few blocks, each walking to the mirror
// image of its start and back again, so that the groups keep crossing through each other. The
// scenario is a fixed number of frames, whatever Google Benchmark's iteration count would be.
// The bare crowd (BareCrowd: DetourCrowd steered with the engine's settings) follows the
// destinations the engine's agents are given, frame for frame, so the ratio is what the
// engine's own part of the frame costs on top of the crowd.
constexpr int kAgents = 500;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 600;
// Steered alike, the two crowds keep together: agents that only walk their errands end where
// the engine's do, and the characters, whose strikes hold them up between one frame's
// destinations and the next, part by a unit or two on average. A bare crowd that did not follow
// the destinations would stand tens of units away from the engine's.
constexpr float kMostApart = 10;

Vec3 Start(int i) {
    const int group = i % 2, slot = i / 2;
    const float x = -34 + static_cast<float>(slot % 10) * 1.5f;
    const float z = -28 + static_cast<float>(slot / 10) * 2.3f;
    return group == 0 ? Vec3{x, 0, z} : Vec3{-x, 0, -z};
}

Vec3 Mirror(Vec3 p) {
    return {-p.x, p.y, -p.z};
}

std::string Field() {
    std::string json = R"({"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [80, 1, 70], "navigation": "walkable"}]})";
    for (int b = 0; b < 4; ++b) {
        json += R"(, {"name": "Block", "position": [)" + std::to_string(-12 + b * 8) + R"(, 1, )" +
                std::to_string(b % 2 ? 6 : -6) +
                R"(], "components": [{"type": "BoxCollider", "size": [3, 2, 6], "navigation": "obstacle"}]})";
    }
    return json;
}

// The crowd sized for its agents, as a scene sizes it for its characters.
const std::string kCrowdSize = R"("navigation": {"maxAgents": )" + std::to_string(kAgents) + "}, ";

std::string CrowdScene() {
    std::string json = "{" + kCrowdSize + R"("objects": [)" + Field();
    for (int i = 0; i < kAgents; ++i) {
        json += R"(, {"name": "Agent", "position": )" + Vec(Start(i)) +
                R"(, "components": [{"type": "NavAgent", "radius": 0.5}]})";
    }
    return json + "]}";
}

std::vector<NavAgent*> AgentsOf(TestEngine& t) {
    std::vector<NavAgent*> agents;
    for (Component* component : t.engine.Components()) {
        if (auto* agent = dynamic_cast<NavAgent*>(component)) {
            agents.push_back(agent);
        }
    }
    return agents;
}

// Sends the agents that arrived back the way they came.
void TurnArrivals(const std::vector<NavAgent*>& agents) {
    for (NavAgent* agent : agents) {
        if (agent->IsAgentEnabled() &&
            Distance(agent->Object().Transform().Position(), agent->Destination()) < 0.6f) {
            agent->SetDestination(Mirror(agent->Destination()));
        }
    }
}

// Each engine frame is timed, and beside it the bare crowd update of the same agents.
void RunCrossing(benchmark::State& state, TestEngine& t) {
    const std::vector<NavAgent*> agents = AgentsOf(t);
    for (NavAgent* agent : agents) {
        agent->SetDestination(Mirror(agent->Object().Transform().Position()));
    }
    BareCrowd bare(t.engine.Physics(), t.engine.Navigation());
    StepTimes engineFrames, bareUpdates;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        bare.Follow(agents);
        if (frame < kWarmUpFrames) {
            t.Step(1, kFrame);
            bare.Update(kFrame);
        } else {
            engineFrames.Time([&] { t.Step(1, kFrame); });
            bareUpdates.Time([&] { bare.Update(kFrame); });
        }
        TurnArrivals(agents);
    }
    double apart = 0;
    int placed = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (agents[i]->IsAgentEnabled() && bare.IsPlaced(i)) {
            apart += Distance(agents[i]->Object().Transform().Position(), bare.Position(i));
            ++placed;
        }
    }
    apart /= placed > 0 ? placed : 1;
    if (apart > kMostApart) {
        state.SkipWithError("the engine's crowd and the bare crowd went apart: they did different work");
        return;
    }
    state.SetIterationTime(engineFrames.TotalCpuSeconds());
    engineFrames.Report(state);
    bareUpdates.Report(state, "bare_");
    state.counters["bare_ratio"] = MedianRatio(engineFrames, bareUpdates);
    state.counters["apart_m"] = apart;
}

// The engine's whole frame, whose only work here is the crowd and the agents' transforms.
void CrowdFrameOfFiveHundredAgentsThroughNavAgent(benchmark::State& state) {
    for (auto _ : state) {
        TestEngine t;
        t.Load(CrowdScene());
        RunCrossing(state, t);
    }
}
BENCHMARK(CrowdFrameOfFiveHundredAgentsThroughNavAgent)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same crossing made by the game's characters, copies of the shipped templates: soldiers
// one way, raiders the other. Besides their agents the frame now holds everything they do on
// the way: animation, and the strike reach of each of them, with the blows that follow.
void CrowdFrameOfFiveHundredCharactersWithTheirStrikes(benchmark::State& state) {
    const char* kinds[] = {"soldier", "raider_basic", "raider_armed"};
    for (auto _ : state) {
        TestEngine t;
        t.Load("{" + kCrowdSize +
               R"("import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"], "objects": [)" +
               Field() + "]}");
        for (int i = 0; i < kAgents; ++i) {
            CopyTemplate(t, kinds[i % 2 == 0 ? 0 : 1 + i / 2 % 2], Start(i));
        }
        RunCrossing(state, t);
    }
}
BENCHMARK(CrowdFrameOfFiveHundredCharactersWithTheirStrikes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
