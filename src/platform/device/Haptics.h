#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace th {

enum class HapticPulse : std::uint8_t { Light, Medium, Heavy, Success, Warning, Failure };

std::string_view HapticPulseName(HapticPulse pulse);

// One call into the device's haptics per pulse.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Pulse(HapticPulse pulse) = 0;
};

// Test double and headless default: remembers every pulse in order.
class RecordingHaptics final : public Haptics {
public:
    void Pulse(HapticPulse pulse) override { _pulses.push_back(pulse); }
    const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    std::size_t Count(HapticPulse pulse) const;
    void Clear() { _pulses.clear(); }

private:
    std::vector<HapticPulse> _pulses;
};

}  // namespace th
