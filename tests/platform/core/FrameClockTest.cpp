#include "platform/core/FrameClock.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Time is counted in whole ticks, so that long runs add up exactly: 60 frames of 1/60 s are one
// second, a window's frames of whole microseconds add up to their sum, and a paused frame adds
// no game time.
TEST(FrameClock, FramesOfTheCommonLengthsAndOfWholeMicrosecondsAddUpExactly) {
    struct Case {
        float frame;
        int frames;
        double seconds;
    };
    const Case cases[] = {{1.0f / 60, 60, 1.0},         {1.0f / 60, 9030, 150.5},
                          {1.0f / 60, 216'000, 3600.0}, {1.0f / 144, 144 * 30, 30.0},
                          {1.0f / 30, 45, 1.5},         {0.016667f, 3, 0.050001},
                          {0.333f, 1000, 333.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        FrameClock clock;
        for (int i = 0; i < c.frames; ++i) {
            clock.BeginFrame(c.frame);
        }
        EXPECT_EQ(clock.UnscaledTime(), c.seconds);
        EXPECT_EQ(clock.GameTime(), c.seconds);
        EXPECT_EQ(clock.Delta(), c.frame) << "the frame time itself is the one given";
    }
}

TEST(FrameClock, APausedFrameAddsRunTimeButNoGameTime) {
    FrameClock clock;
    clock.BeginFrame(0.5f);
    clock.SetScale(0);
    clock.BeginFrame(0.5f);
    EXPECT_EQ(clock.DeltaTicks(), 0);
    clock.SetScale(1);
    clock.BeginFrame(0.25f);
    EXPECT_EQ(clock.DeltaTicks(), FrameClock::TicksOf(0.25));
    EXPECT_EQ(clock.GameTime(), 0.75);
    EXPECT_EQ(clock.UnscaledTime(), 1.25);
    EXPECT_EQ(FrameClock::Seconds(clock.DeltaTicks()), 0.25);
}

}  // namespace
}  // namespace th
