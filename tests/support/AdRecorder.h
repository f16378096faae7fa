#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace th {

// Hears every notification of the engine's ad SDK and writes it down with the unscaled time it
// arrived at: "0.50 loaded interstitial", "0.75 display failed rewarded: not ready",
// "0.50 initialised house", "1.00 banner loaded 10ca1ad0...".
class AdRecorder final : public Component {
public:
    void OnCreate() override;
    // What was heard since the last call.
    std::vector<std::string> Take();

private:
    void Heard(const std::string& what);
    std::vector<std::string> _heard;
};

}  // namespace th
