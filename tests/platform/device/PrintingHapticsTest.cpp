#include "platform/device/PrintingHaptics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/FrameClock.h"

namespace th {
namespace {

// The lines share a stream with the state dump, so each pulse is exactly one JSON line.
TEST(PrintingHaptics, WritesOneJsonLinePerPulseStampedOnceAClockIsFollowed) {
    std::ostringstream out;
    PrintingHaptics haptics(out);
    haptics.Pulse(HapticPulse::Light);

    FrameClock clock;
    clock.BeginFrame(0.25f);
    clock.BeginFrame(0.25f);
    haptics.Follow(clock);
    haptics.Pulse(HapticPulse::Warning);

    EXPECT_EQ(out.str(), "{\"haptic\":\"light\"}\n{\"haptic\":\"warning\",\"frame\":2,\"time\":0.5}\n");
}

}  // namespace
}  // namespace th
