/*
 * Builds each pulse's JSON line in pieces; frame and time appear only once Follow has supplied a
 * clock.
 */
#include "platform/device/PrintingHaptics.h"

#include "platform/core/FrameClock.h"

namespace th {

void PrintingHaptics::Pulse(HapticPulse pulse) {
    _out << "{\"haptic\":\"" << HapticPulseName(pulse) << '"';
    if (_clock) {
        _out << ",\"frame\":" << _clock->FrameCount() << ",\"time\":" << _clock->UnscaledTime();
    }
    _out << "}\n";
}

}  // namespace th
