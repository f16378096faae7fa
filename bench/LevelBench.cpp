#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "StepTimes.h"
#include "app/bot/AutoplayBot.h"
#include "platform/core/Report.h"
#include "platform/core/ThreadCpuTime.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Budgets for the shipped level: loading it, navigation mesh included, to the end of its first
// frame within 300 ms; one frame in a wave-10 fight (game, navigation and physics) within
// 0.25 ms at the 99th percentile of CPU time; the autoplay bot playing a whole game of 1,800
// seconds at least 300 times faster than real time. None has a baseline: the level is the game's
// own work, with nothing bare to set it against.
const std::string kLevel = std::string(TH_SOURCE_DIR) + "/assets/scenes/level.scene.json";
constexpr float kFrame = 1.0f / 60;

bool LoadLevel(TestEngine& t, benchmark::State& state) {
    std::string error;
    if (!t.engine.LoadScene(kLevel, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

int CountObjects(const SceneObject& object) {
    int count = 1;
    for (const Transform* child : object.Transform().Children()) {
        count += CountObjects(child->Object());
    }
    return count;
}

int SceneObjects(Engine& engine) {
    int count = 0;
    for (const SceneObject* root : engine.Roots()) {
        count += CountObjects(*root);
    }
    return count;
}

std::int64_t Reported(Engine& engine, std::string_view key) {
    Report report = Report::Object();
    engine.ReportState(report);
    const Report* value = report.Find(key);
    return value && value->AsInt() ? *value->AsInt() : -1;
}

void LevelLoadToFirstFrame(benchmark::State& state) {
    int objects = 0;
    for (auto _ : state) {
        TestEngine t;
        if (!LoadLevel(t, state)) {
            return;
        }
        t.Step();
        objects = SceneObjects(t.engine);
    }
    state.counters["objects"] = objects;
}
BENCHMARK(LevelLoadToFirstFrame)->Unit(benchmark::kMillisecond);

// The bot plays up to wave 10 and on until the soldiers have their orders; from then on the
// frames are stepped with nobody at the controls while both armies close in and fight.
void LevelFrameInWave10Fight(benchmark::State& state) {
    TestEngine t;
    if (!LoadLevel(t, state)) {
        return;
    }
    AutoplayBot bot;
    constexpr double kGiveUpAfter = 3600;  // game seconds
    while (!(Reported(t.engine, "wave") == 10 && Reported(t.engine, "raidersAlive") > 0)) {
        if (t.engine.Time().GameTime() > kGiveUpAfter) {
            state.SkipWithError("the bot did not reach wave 10");
            return;
        }
        bot.Play(t.engine);
        t.Step(1, kFrame);
    }
    for (int frame = 0; frame < 150; ++frame) {  // the soldiers get their targets 2 s after the raiders
        bot.Play(t.engine);
        t.Step(1, kFrame);
    }
    t.Input().SetKeyAxes({});

    StepTimes frames;
    for (auto _ : state) {
        frames.Time([&] { t.Step(1, kFrame); });
    }
    frames.Report(state);
    state.counters["p99_ms"] = frames.P99Ms();
    state.counters["objects"] = SceneObjects(t.engine);
    state.counters["raiders"] = static_cast<double>(Reported(t.engine, "raidersAlive"));
    state.counters["soldiers"] = static_cast<double>(Reported(t.engine, "soldiersAlive"));
    state.counters["trees"] = static_cast<double>(Reported(t.engine, "treesStanding"));
    state.counters["pickups"] = static_cast<double>(Reported(t.engine, "pickupsLying"));
}
BENCHMARK(LevelFrameInWave10Fight)->Unit(benchmark::kMillisecond)->Iterations(600);

// The bot playing from a fresh load, start popup included: the first five minutes, and a whole
// game of 1,800 seconds, in which the waves and the base grow. `game_s_per_wall_s` is game time
// over wall-clock time (what a player of the headless run waits), `game_s_per_cpu_s` the same over
// the thread's CPU time (what the machine's load does not lengthen).
void LevelAutoplaySpeed(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0)) * 60;
    double played = 0;
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        TestEngine t;
        if (!LoadLevel(t, state)) {
            return;
        }
        AutoplayBot bot;
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame) {
            bot.Play(t.engine);
            t.Step(1, kFrame);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ThreadCpuSeconds() - cpuStart;
        played += t.engine.Time().GameTime();
    }
    state.counters["game_s_per_wall_s"] = played / wall;
    state.counters["game_s_per_cpu_s"] = played / cpu;
}
BENCHMARK(LevelAutoplaySpeed)->Arg(300)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(LevelAutoplaySpeed)->Arg(1800)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace th
