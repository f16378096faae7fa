#include <benchmark/benchmark.h>

#include <string>

#include "support/TestEngine.h"

namespace th {
namespace {

// From reading the file to the end of the first frame: parsing, building every object, the
// navigation mesh and the first frame's steps. Each round starts a fresh engine, as a player
// starting the game does. No baseline (Google Benchmark's own timing).
void ShowcaseSceneLoadToFirstFrame(benchmark::State& state) {
    const std::string path = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";
    for (auto _ : state) {
        TestEngine t;
        std::string error;
        if (!t.engine.LoadScene(path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        t.Step();
        benchmark::DoNotOptimize(t.engine.Roots().size());
    }
}
BENCHMARK(ShowcaseSceneLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
