// The renderer's CPU side per frame: turning the engine's presentation state into instance
// lists (poses, particles, trails) and handing them to the GPU buffers, for a busy scene of
// 2,000 meshes (rigged characters among plain primitives) and about 200 live particles.
//
// Once the particles are warm the measured frames pass no game time: every frame then poses,
// simulates and sorts the same meshes and particles, so the particle count stays fixed and the
// build and upload costs measured side by side in one run are of the same work.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FrameBatch.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/SceneBatcher.h"
#include "support/TestEngine.h"

namespace th {
namespace {

constexpr int kCharacters = 40;  // six rigged parts each
constexpr int kMeshes = 2000;
constexpr int kSparkles = 8;  // about 25 live particles each once warm
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kAspect = 9.0f / 16.0f;

std::string Character(int i) {
    std::string parts;
    const char* names[] = {"body", "head", "arm.l", "arm.r", "leg.l", "leg.r"};
    for (const char* part : names) {
        parts += std::string(parts.empty() ? "" : ", ") +
                 R"({"name": "P", "position": [0, 0.8, 0], "components": [)" +
                 R"({"type": "MeshView", "shape": "box", "size": [0.2, 0.5, 0.2], "part": ")" + part +
                 R"(", "blobShadow": true}]})";
    }
    return R"({"name": "C", "position": [)" + std::to_string(i % 8 * 2) + ", 0, " +
           std::to_string(i / 8 * 2) +
           R"(], "components": [{"type": "Animator"}, {"type": "Outline"}], "children": [)" + parts + "]}";
}

std::string Prop(int i) {
    const char* shapes[] = {"box", "sphere", "cylinder", "cone", "capsule"};
    return R"({"name": "M", "position": [)" + std::to_string(i % 50) + ", 0, " + std::to_string(i / 50) +
           R"(], "components": [{"type": "MeshView", "shape": ")" + shapes[i % 5] + R"("}]})";
}

std::string Sparkle(int i) {
    return R"({"name": "S", "position": [)" + std::to_string(i * 3) +
           R"(, 0, 0], "components": [{"type": "ParticleEffect", "preset": "sparkle", "duration": 0, "playOnStart": true}]})";
}

std::string BusyScene() {
    std::string objects;
    auto add = [&objects](const std::string& object) { objects += (objects.empty() ? "" : ", ") + object; };
    for (int i = 0; i < kCharacters; ++i) {
        add(Character(i));
    }
    for (int i = kCharacters * 6; i < kMeshes; ++i) {
        add(Prop(i));
    }
    for (int i = 0; i < kSparkles; ++i) {
        add(Sparkle(i));
    }
    return R"({"objects": [)" + objects + "]}";
}

// The scene loaded and the particles warm (two seconds of frames).
struct BusyFrame {
    BusyFrame() {
        t.Load(BusyScene());
        t.Step();
        for (int i = 0; i < 120; ++i) {
            batcher.Build(t.engine, kFrame, kAspect, batch);
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["meshes"] = static_cast<double>(batch.MeshCount());
        state.counters["particles"] = static_cast<double>(batch.particles.size());
        state.counters["drawCalls"] = static_cast<double>(batch.DrawCalls());
    }
    TestEngine t;
    SceneBatcher batcher;
    FrameBatch batch;
};

// Build and upload into the GL buffers, each timed on its own within every frame, reported as
// `build_us` and `upload_us` (means per frame); needs a display (run under xvfb-run without one).
// On the wall clock: an upload hands work to the GL driver's own threads, which the frame
// thread's CPU clock would not count. No baseline.
void BuildAndUploadFrameBatch2000Meshes200Particles(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display to create a GL context on");
        return;
    }
    std::string error;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(AppOptions{}, error);
    auto renderer = std::make_unique<GlRenderer>();
    if (!window || !renderer->Init(error)) {
        state.SkipWithError(error.c_str());
        renderer.reset();
        window.reset();
        SDL_Quit();
        return;
    }
    BusyFrame frame;
    using Clock = std::chrono::steady_clock;
    Clock::duration building{}, uploading{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        frame.batcher.Build(frame.t.engine, 0, kAspect, frame.batch);
        const Clock::time_point built = Clock::now();
        renderer->Upload(frame.batch);
        const Clock::time_point uploaded = Clock::now();
        building += built - start;
        uploading += uploaded - built;
    }
    frame.Report(state);
    const auto perFrame = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["build_us"] = perFrame(building);
    state.counters["upload_us"] = perFrame(uploading);
    renderer.reset();
    window.reset();
    SDL_Quit();
}
BENCHMARK(BuildAndUploadFrameBatch2000Meshes200Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
