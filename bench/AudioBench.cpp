#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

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
// Soft's device that plays into nothing (ALSOFT_DRIVERS=null, set here, so that every machine
// measures the same work): the engine's sound step, where the frame's requests are weighed
// against the voice budget and handed to the library, from the engine's own frame profile, and
// the whole frame beside it.
constexpr int kFightFrames = 1200;

void AudioWorkOfTheFightOfAThousandRaidersThroughOpenAl(benchmark::State& state) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    for (auto _ : state) {
        DebugLog log;
        OpenAlBackend speakers(log, Hearing{});
        if (!speakers.HasDevice()) {
            state.SkipWithError("OpenAL Soft opened no device, not even its null one");
            return;
        }
        SoundService sound(speakers);
        LoadSoundFolder(sound, TH_SOURCE_DIR "/assets/sounds", log);
        sound.PlayMusic(sound.Find("fight"));
        TestEngine t(1, nullptr, &sound);
        t.engine.SetProfiling(true);
        BigFight fight(t);
        StepTimes frames, audio;
        int voices = 0;
        for (int frame = 0; frame < kFightFrames; ++frame) {
            frames.Time([&] { fight.Step(); });
            audio.Add(t.engine.LastFrameProfile().sound);
            voices = std::max(voices, sound.SoundingVoices());
        }
        state.SetIterationTime(frames.TotalCpuSeconds());
        audio.Report(state, "audio_");
        frames.Report(state, "frame_");
        state.counters["voices_most"] = voices;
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
