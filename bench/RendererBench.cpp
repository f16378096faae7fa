// The renderer's CPU side per frame: turning the engine's presentation state into instance
// lists (poses, particles, trails) and handing them to the GPU buffers, for a busy scene of
// 2,000 meshes (rigged characters among plain primitives) and about 200 live particles.

#include <SDL.h>
#include <benchmark/benchmark.h>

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

void BuildFrameBatch2000Meshes200Particles(benchmark::State& state) {
    BusyFrame frame;
    for (auto _ : state) {
        frame.batcher.Build(frame.t.engine, kFrame, kAspect, frame.batch);
        benchmark::DoNotOptimize(frame.batch.meshes.data());
    }
    frame.Report(state);
}
BENCHMARK(BuildFrameBatch2000Meshes200Particles)->Unit(benchmark::kMicrosecond);

// The same with the upload into the GL buffers; needs a display (run under xvfb-run without one).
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
    for (auto _ : state) {
        frame.batcher.Build(frame.t.engine, kFrame, kAspect, frame.batch);
        renderer->Upload(frame.batch);
    }
    frame.Report(state);
    renderer.reset();
    window.reset();
    SDL_Quit();
}
BENCHMARK(BuildAndUploadFrameBatch2000Meshes200Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace th
