#pragma once

#include <ostream>

#include "platform/device/Haptics.h"

namespace th {

class FrameClock;

// Writes every pulse as one JSON line, {"haptic":"warning","frame":12,"time":0.2}, so a run
// without a device (or a desktop run being checked) shows what the player would have felt.
// The lines sit beside the state dump on the same stream and parse the same way.
class PrintingHaptics final : public Haptics {
public:
    explicit PrintingHaptics(std::ostream& out) : _out(out) {}

    // The engine is made after its services, so the clock that stamps the lines comes later.
    void Follow(const FrameClock& clock) { _clock = &clock; }
    void Pulse(HapticPulse pulse) override;

private:
    std::ostream& _out;
    const FrameClock* _clock = nullptr;
};

}  // namespace th
