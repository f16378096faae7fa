/*
 * Gives each pulse kind a fixed lowercase name and counts how often a kind occurs in the recorded
 * pulses.
 */
#include "platform/device/Haptics.h"

#include <algorithm>

namespace th {

std::string_view HapticPulseName(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light:
            return "light";
        case HapticPulse::Medium:
            return "medium";
        case HapticPulse::Heavy:
            return "heavy";
        case HapticPulse::Success:
            return "success";
        case HapticPulse::Warning:
            return "warning";
        case HapticPulse::Failure:
            return "failure";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer; the switch
    // has no default case.
    return "unknown";
}

std::size_t RecordingHaptics::Count(HapticPulse pulse) const {
    return static_cast<std::size_t>(std::count(_pulses.begin(), _pulses.end(), pulse));
}

}  // namespace th
