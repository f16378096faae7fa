#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StepTimes.h"
#include "game/forest/ForestFixtures.h"
#include "game/forest/Pickup.h"
#include "game/forest/Tree.h"
#include "platform/core/ComponentIndex.h"
#include "platform/physics/RigidBody.h"

namespace th {
namespace {

// Budget: 500 pickups resting on the ground and 50 standing trees add at most 1 ms to a frame.
// The same scene without them (the floor, the hero, the game flow) is stepped beside it in the
// same run, frame for frame, so the machine's load falls on both alike; `extra_ms` is the
// difference of their median frames, of CPU time.
constexpr int kPickups = 500;
constexpr int kTrees = 50;

std::string Forest(bool withForest) {
    std::vector<std::string> objects{Controller(), PlacedHero("[0, 0, -34]")};
    for (int i = 0; withForest && i < kPickups; ++i) {
        // A 25 x 20 grid 1.2 apart south of the trees, past its take delay by the time it is measured.
        const float x = -14.4f + 1.2f * static_cast<float>(i % 25);
        const float z = -24 + 1.2f * static_cast<float>(i / 25);
        const bool gold = i % 4 == 0;
        objects.push_back(PlacedCopy(gold ? "coin" : "wood", gold ? "Coin" : "Wood",
                                     "[" + std::to_string(x) + ", 0.3, " + std::to_string(z) + "]"));
    }
    for (int i = 0; withForest && i < kTrees; ++i) {
        const float x = -18 + 4.0f * static_cast<float>(i % 10);
        const float z = 8 + 4.0f * static_cast<float>(i / 10);
        objects.push_back(PlacedTree("Tree", "[" + std::to_string(x) + ", 0, " + std::to_string(z) + "]"));
    }
    return ForestScene(objects);
}

void FramesWith500PickupsResting50TreesStanding(benchmark::State& state) {
    TestEngine bare;
    TestEngine forest;
    bare.Load(Forest(false));
    forest.Load(Forest(true));
    // Grown, landed and asleep, triggers on.
    bare.StepSeconds(4);
    forest.StepSeconds(4);

    StepTimes bareFrames, forestFrames;
    for (auto _ : state) {
        bareFrames.Time([&] { bare.Step(); });
        forestFrames.Time([&] { forest.Step(); });
    }

    int standing = 0;
    for (const Tree* tree : forest.engine.Index().All<Tree>()) {
        standing += tree->IsDeath() ? 0 : 1;
    }
    int lying = 0;
    int asleep = 0;
    for (const Pickup* pickup : forest.engine.Index().All<Pickup>()) {
        lying += pickup->IsCollect() ? 0 : 1;
        asleep += pickup->GetComponent<RigidBody>()->IsSleeping() ? 1 : 0;
    }
    forestFrames.Report(state);
    bareFrames.Report(state, "bare_");
    state.counters["extra_ms"] = forestFrames.MedianMs() - bareFrames.MedianMs();
    state.counters["trees_standing"] = standing;
    state.counters["pickups_lying"] = lying;
    state.counters["pickups_asleep"] = asleep;
}
BENCHMARK(FramesWith500PickupsResting50TreesStanding)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace th
