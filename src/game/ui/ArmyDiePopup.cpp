#include "game/ui/ArmyDiePopup.h"

#include "game/flow/GameController.h"
#include "game/ui/GoldResurrection.h"
#include "game/ui/Popup.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/ui/Button.h"

namespace th {

void ArmyDiePopup::OnCreate() {
    _popup = GetComponent<Popup>();
    if (_closePopupButton) {
        _closePopupButton->AddClickListener(*this, [this] { ClosePopup(); });
    }
    if (_resurrectButton) {
        _resurrectButton->AddClickListener(*this, [this] { Resurrect(); });
        ShowResurrectCost(*_resurrectButton, _resurrectCost);
    }
}

void ArmyDiePopup::OnFrame() {
    SetResurrectButtonStatus();
    if (_popup && _popup->IsOpen()) {
        Time().SetScale(0);
    }
}

void ArmyDiePopup::SetResurrectButtonStatus() {
    if (_resurrectButton) {
        _resurrectButton->SetInteractable(CanPayResurrection(_resurrectCost));
    }
}

void ArmyDiePopup::Resurrect() {
    PayResurrection(_resurrectCost);
    if (GameController::instance) {
        GameController::instance->ResurrectAllAllyes();
    }
    ClosePopup();
}

void ArmyDiePopup::ClosePopup() {
    Time().SetScale(1);
    if (_popup) {
        _popup->ClosePopup();
    }
}

void ArmyDiePopup::Describe(Fields& f) {
    f("_resurrectCost", _resurrectCost);
    f("_resurrectButton", _resurrectButton);
    f("_closePopupButton", _closePopupButton);
}

}  // namespace th
