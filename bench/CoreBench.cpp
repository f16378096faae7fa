#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchScenes.h"
#include "platform/core/Component.h"
#include "support/TestEngine.h"

namespace th {
namespace {

class Tick : public Component {
public:
    Sequence WaitAFrame() { co_await Wait::Seconds(0); }
};

// A wave's worth of raiders copied from the shipped template onto a field with a navigation
// mesh, so each copy also takes its place in the crowd and the physics world, then removed. No
// baseline: what a wave's arrival and its clearing away cost (Google Benchmark's own timing).
constexpr int kCopies = 1000;

void CopyAndRemoveAThousandRaiders(benchmark::State& state) {
    TestEngine t;
    t.Load(R"({"navigation": {"maxAgents": )" + std::to_string(kCopies) +
           R"(}, "import": [")" TH_SOURCE_DIR R"(/assets/templates/characters.json"], "objects": [)" +
           Floor(120) + "]}");
    Template raider = t.engine.FindTemplate("raider_basic");
    std::vector<SceneObject*> copies;
    copies.reserve(kCopies);
    for (auto _ : state) {
        for (int i = 0; i < kCopies; ++i) {
            const Vec3 at{static_cast<float>(i % 40) * 1.5f - 30, 0, static_cast<float>(i / 40) * 1.5f - 20};
            copies.push_back(t.engine.Instantiate(raider, at, Quat::Identity()));
        }
        for (SceneObject* copy : copies) {
            t.engine.Destroy(*copy);
        }
        copies.clear();
        t.Step();
    }
    state.SetItemsProcessed(state.iterations() * kCopies);
}
BENCHMARK(CopyAndRemoveAThousandRaiders)->Unit(benchmark::kMillisecond);

// A thousand timed sequences started and resumed in one frame: what a wave's strikes cost the
// scheduler. No baseline (Google Benchmark's own timing).
void ThousandSequencesWaitAndResumeInOneFrame(benchmark::State& state) {
    TestEngine t;
    Tick& owner = t.engine.CreateObject("Owner").AddComponent<Tick>();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            owner.StartSequence(owner.WaitAFrame());
        }
        t.Step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandSequencesWaitAndResumeInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
