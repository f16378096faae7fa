#pragma once

#include "platform/device/Haptics.h"

namespace th {

// The player's vibration choice in front of the device's haptics: while off, no pulse reaches
// the device. The engine hands this to the game in place of the device itself.
class HapticsSwitch final : public Haptics {
public:
    explicit HapticsSwitch(Haptics& device) : _device(device) {}

    void Pulse(HapticPulse pulse) override {
        if (_on) {
            _device.Pulse(pulse);
        }
    }
    bool IsOn() const { return _on; }
    void SetOn(bool on) { _on = on; }

private:
    Haptics& _device;
    bool _on = true;
};

}  // namespace th
