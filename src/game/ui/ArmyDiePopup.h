#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Button;
class Popup;

// The army-defeat popup, on the object of its Popup: while open it holds the time scale at 0
// every frame, and offers every soldier of the wave back for gold (the button shows the price,
// and pressing it pays it) or closing without a resurrection. Either way time runs again.
class ArmyDiePopup final : public Component {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetResurrectButtonStatus();
    void Resurrect();
    void ClosePopup();

    int _resurrectCost = 0;
    Ref<Button> _resurrectButton;
    Ref<Button> _closePopupButton;
    Popup* _popup = nullptr;  // on this object, so it lives exactly as long as this component
};

}  // namespace th
