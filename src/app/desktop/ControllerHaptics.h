#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "platform/device/Haptics.h"
#include "platform/device/PrintingHaptics.h"

struct _SDL_GameController;

namespace th {

class FrameClock;

// How one pulse shakes a game controller: the two motors' strengths and how long.
struct ControllerRumble {
    std::uint16_t lowFrequency;
    std::uint16_t highFrequency;
    std::uint32_t milliseconds;
};

// Light, medium and heavy taps rise from a short weak tick to a firm knock; success, warning
// and failure notices rise from a brief buzz to a long strong shake.
ControllerRumble RumbleFor(HapticPulse pulse);

// Rumbles the first connected game controller for each pulse (a controller plugged in later is
// found at the next pulse), and on the page vibrates the phone too; with `printing` on it also
// writes each pulse to `out` as a JSON line, the way PrintingHaptics does. Without a controller
// (or a phone) the pulses are felt nowhere.
class ControllerHaptics final : public Haptics {
public:
    ControllerHaptics(bool printing, std::ostream& out);
    ~ControllerHaptics() override;
    ControllerHaptics(const ControllerHaptics&) = delete;
    ControllerHaptics& operator=(const ControllerHaptics&) = delete;

    // Stamps the printed lines with the engine's frame and time.
    void Follow(const FrameClock& clock);
    void Pulse(HapticPulse pulse) override;

private:
    bool FindController();

    std::optional<PrintingHaptics> _printer;
    bool _controllersReady = false;
    _SDL_GameController* _controller = nullptr;
};

}  // namespace th
