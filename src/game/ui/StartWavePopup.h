#pragma once

#include "platform/core/Component.h"

namespace th {

class Popup;

// The wave-started banner's own timer: it closes the popup on its object in the first frame in
// which the popup has been open for more than `_closeDelay` seconds of game time.
class StartWavePopup final : public Component {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    float _closeDelay = 2;
    Popup* _popup = nullptr;  // on this object, so it lives exactly as long as this component
    float _closeTimer = 0;
};

}  // namespace th
