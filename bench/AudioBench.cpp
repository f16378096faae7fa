#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "StepTimes.h"
#include "game/combat/BigFight.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundFolder.h"
#include "platform/audio/SoundService.h"
#include "platform/core/DebugLog.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Budget: the audio work on the frame thread in the big fight, at most 0.2 ms a frame (median).
//
// The fight of 1,000 raiders against 200 soldiers, heard through the OpenAL backend on OpenAL
// Soft's device that plays into nothing (ALSOFT_DRIVERS=null, set here, so every machine
// measures the same work): each frame's end of the sound service, where the frame's requests
// are weighed against the budget and handed to the library, is timed apart from the whole
// engine step it belongs to. Thread CPU time (the machines are shared) beside wall time.
constexpr int kFightFrames = 1200;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The service with its frame's end timed.
class TimedSound final : public SoundService {
public:
    using SoundService::SoundService;
    void EndFrame(const ListenerPose& listener, double now, double gameTime, bool worldStill) override {
        const double cpu = ThreadSeconds();
        wall.Time([&] { SoundService::EndFrame(listener, now, gameTime, worldStill); });
        cpuMs.push_back((ThreadSeconds() - cpu) * 1e3);
    }
    StepTimes wall;
    std::vector<double> cpuMs;
};

// The nearest-rank percentile of `values`, as StepTimes takes it.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void AudioWorkOfTheFightOfAThousandRaidersThroughOpenAl(benchmark::State& state) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    for (auto _ : state) {
        DebugLog log;
        OpenAlBackend speakers(log, Hearing{});
        if (!speakers.HasDevice()) {
            state.SkipWithError("OpenAL Soft opened no device, not even its null one");
            return;
        }
        TimedSound sound(speakers);
        LoadSoundFolder(sound, TH_SOURCE_DIR "/assets/sounds", log);
        sound.PlayMusic(sound.Find("fight"));
        TestEngine t(1, nullptr, &sound);
        BigFight fight(t);
        StepTimes frames;
        int loudest = 0;
        for (int frame = 0; frame < kFightFrames; ++frame) {
            frames.Time([&] { fight.Step(); });
            loudest = std::max(loudest, sound.SoundingVoices());
        }
        state.SetIterationTime(frames.TotalSeconds());
        state.counters["audio_median_ms"] = Percentile(sound.cpuMs, 0.5);
        state.counters["audio_p95_ms"] = Percentile(sound.cpuMs, 0.95);
        state.counters["audio_wall_median_ms"] = sound.wall.MedianMs();
        state.counters["frame_median_ms"] = frames.MedianMs();
        state.counters["voices_most"] = loudest;
        state.counters["playing_at_end"] = speakers.PlayingSources();
    }
}
BENCHMARK(AudioWorkOfTheFightOfAThousandRaidersThroughOpenAl)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace th
