#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Button;
class Popup;

// What the two defeat popups share, on the object of their Popup: while open they hold the time
// scale at 0 every frame, so the world stands still, and they offer a resurrection for gold. Its
// button names the price (after the scene's label: "Revive" shows as "Revive 50"), can be
// pressed while the stored gold covers it (asked at every look, so from the frame the popup
// opens in), and pressing it, if the gold still covers the price, pays it, brings back whom the
// popup is for and closes the popup, time running again.
class ResurrectionPopup : public Component {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

protected:
    // Who comes back: the hero, or every soldier of the wave.
    virtual void ResurrectFallen() = 0;
    // Once, at creation: the buttons ask whenever they are looked at or pressed.
    virtual void SetResurrectButtonStatus();
    void ClosePopup();

private:
    bool CanPay() const;
    void Resurrect();

    int _resurrectCost = 0;
    Ref<Button> _resurrectButton;
    Popup* _popup = nullptr;  // on this object, so it lives exactly as long as this component
};

}  // namespace th
