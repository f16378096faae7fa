/*
 * Compares the rumble that RumbleFor gives for neighbouring pulses, and checks that
 * ControllerHaptics writes the same text as PrintingHaptics when its flag is true and nothing when
 * it is false.
 */
#include "app/desktop/ControllerHaptics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace th {
namespace {

// Each ladder rises in length and in the strength of both motors.
TEST(ControllerHapticsTest, PulsesRiseFromShortAndWeakToLongAndStrong) {
    const HapticPulse ladders[][3] = {
        {HapticPulse::Light, HapticPulse::Medium, HapticPulse::Heavy},
        {HapticPulse::Success, HapticPulse::Warning, HapticPulse::Failure},
    };
    for (const auto& ladder : ladders) {
        // Starts at 1 because each step is compared with the one before it: Medium against Light,
        // then Heavy against Medium.
        for (int step = 1; step < 3; ++step) {
            const ControllerRumble weaker = RumbleFor(ladder[step - 1]);
            const ControllerRumble stronger = RumbleFor(ladder[step]);
            SCOPED_TRACE(HapticPulseName(ladder[step]));
            EXPECT_GT(stronger.milliseconds, weaker.milliseconds);
            EXPECT_GT(stronger.lowFrequency, weaker.lowFrequency);
            EXPECT_GT(stronger.highFrequency, weaker.highFrequency);
        }
    }
}

TEST(ControllerHapticsTest, PrintsPulsesLikeThePrintingHapticsOnlyWhenAskedTo) {
    std::ostringstream printed, silent, expected;
    ControllerHaptics printing(true, printed);
    ControllerHaptics quiet(false, silent);
    PrintingHaptics reference(expected);
    for (HapticPulse pulse : {HapticPulse::Warning, HapticPulse::Light}) {
        printing.Pulse(pulse);
        quiet.Pulse(pulse);
        reference.Pulse(pulse);
    }
    EXPECT_EQ(printed.str(), expected.str());
    // Without this, two empty streams would satisfy the comparison above and the test would pass
    // with nothing printed.
    EXPECT_NE(printed.str(), "");
    EXPECT_EQ(silent.str(), "");
}

}  // namespace
}  // namespace th
