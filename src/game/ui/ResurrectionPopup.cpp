/*
 * Sells a comeback for gold from a popup that stops time. OnCreate wires the button once; a press
 * runs Resurrect, which pays, calls the subclass's ResurrectFallen and closes the popup through
 * ClosePopup, which also restarts time.
 */
#include "game/ui/ResurrectionPopup.h"

#include <string>

#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/ui/Button.h"

namespace th {

void ResurrectionPopup::OnCreate() {
    _popup = GetComponent<Popup>();
    if (_resurrectButton) {
        _resurrectButton->AddClickListener(*this, [this] { Resurrect(); });
        const std::string price = std::to_string(_resurrectCost);
        const std::string& label = _resurrectButton->Label();
        // A button without a label shows the bare price, with no leading space.
        _resurrectButton->SetLabel(label.empty() ? price : label + " " + price);
    }
    SetResurrectButtonStatus();
}

void ResurrectionPopup::OnFrame() {
    if (_popup && _popup->IsOpen()) {
        // Written again each frame, so a scale set elsewhere does not outlast this component's
        // next frame while the popup is open.
        Time().SetScale(0);
    }
}

void ResurrectionPopup::SetResurrectButtonStatus() {
    if (_resurrectButton) {
        _resurrectButton->SetInteractableWhile(*this, [this] { return CanPay(); });
    }
}

bool ResurrectionPopup::CanPay() const {
    return GameController::instance && GameController::instance->GetTotalMoney() >= _resurrectCost;
}

// The price comes off the gold (this play-through's and the stored) before anyone comes back.
void ResurrectionPopup::Resurrect() {
    // Passing this test also proves that the controller exists, which the next call relies on.
    if (!CanPay()) {
        return;
    }
    GameController::instance->AddMoney(-_resurrectCost);
    ResurrectFallen();
    ClosePopup();
}

void ResurrectionPopup::ClosePopup() {
    // Sets full speed outright; no earlier scale is remembered here.
    Time().SetScale(1);
    if (_popup) {
        _popup->ClosePopup();
    }
}

void ResurrectionPopup::Describe(Fields& f) {
    f("_resurrectCost", _resurrectCost);
    f("_resurrectButton", _resurrectButton);
}

}  // namespace th
