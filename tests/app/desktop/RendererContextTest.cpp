// The renderer on real OpenGL contexts. Each case runs in a child process of its own (a death
// test), so every context starts from nothing and the driver's state never reaches the others.

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/FrameTarget.h"
#include "app/desktop/GlRenderer.h"
#include "support/VirtualDisplay.h"

namespace th {
namespace {

struct Profile {
    const char* name;
    int mask;
    int major;
    int minor;
};

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << profile.name;
}

// Leaves the child with a failure message, or with 0 once `check` has passed.
[[noreturn]] void Finish(bool passed, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(passed ? 0 : 1);
}

void OpenContext(const Profile& profile) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Finish(false, std::string("no video: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile.mask);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, profile.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, profile.minor);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GL_CreateContext(window)) {
        Finish(false, std::string("no ") + profile.name + " context: " + SDL_GetError());
    }
}

class RendererContextTest : public ::testing::TestWithParam<Profile> {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Get().IsAvailable()) {
            GTEST_SKIP() << "no display for a GL context: " << VirtualDisplay::Get().WhyMissing();
        }
        // A fresh copy of the test program for each case (earlier tests may have opened SDL in
        // this one), told where the display is so it does not start a server of its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("DISPLAY", VirtualDisplay::Get().Name().c_str(), 1);
    }
};

// The same shader text compiles and links under both version headers.
TEST_P(RendererContextTest, EveryProgramCompilesAndLinks) {
    const Profile profile = GetParam();
    EXPECT_EXIT(
        {
            OpenContext(profile);
            GlRenderer renderer;
            std::string error;
            bool built = renderer.Init(error);
            Finish(built, built ? "built" : error);
        },
        ::testing::ExitedWithCode(0), "built");
}

// A frame with a red top half over a blue bottom half comes back top row first and opaque,
// though the pixel's alpha in the buffer was left at a half.
TEST_P(RendererContextTest, TheFinishedFrameReadsBackTopRowFirstAndOpaque) {
    const Profile profile = GetParam();
    EXPECT_EXIT(
        {
            OpenContext(profile);
            FrameTarget frame;
            if (!frame.Resize(4, 6)) {
                Finish(false, "no frame buffers");
            }
            std::vector<std::uint8_t> pixels;
            if (frame.ReadFinished(pixels)) {
                Finish(false, "read back a frame before any was drawn");
            }
            frame.BeginWorld();
            glClearColor(0, 0, 1, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 3, 4, 3);  // GL rows count from the bottom
            glClearColor(1, 0, 0, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            frame.BeginInterface();
            frame.ReadFinished(pixels);
            auto at = [&pixels](int x, int y) {
                const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * 4 + x) * 4)];
                return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
                       std::to_string(p[3]);
            };
            std::string seen = "top " + at(1, 0) + " bottom " + at(2, 5);
            Finish(seen == "top 255,0,0,255 bottom 0,0,255,255", seen);
        },
        ::testing::ExitedWithCode(0), "top 255,0,0,255 bottom 0,0,255,255");
}

INSTANTIATE_TEST_SUITE_P(Profiles, RendererContextTest,
                         ::testing::Values(Profile{"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                           Profile{"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0}),
                         [](const auto& info) { return info.index == 0 ? "Gl33Core" : "Gles30"; });

}  // namespace
}  // namespace th
