/*
 * Trades wood for gold and gold for wood through the game controller. Every frame the two buy
 * buttons are switched by the amounts held, and a press tests the same threshold again before both
 * amounts change, so a button and its trade must keep the same condition. Closing goes through the
 * Popup on the same object.
 */
#include "game/ui/ShopPopup.h"

#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"

namespace th {

namespace {
constexpr int kWoodForGold = 10;  // what buying a coin takes: holding `_goldCost` is only the condition
constexpr int kWoodBought = 70;
}  // namespace

void ShopPopup::OnCreate() {
    _popup = GetComponent<Popup>();
    if (_closePopupButton) {
        _closePopupButton->AddClickListener(*this, [this] {
            if (_popup) {
                _popup->ClosePopup();
            }
        });
    }
    if (_buyGoldButton) {
        _buyGoldButton->AddClickListener(*this, [this] { BuyGold(); });
    }
    if (_buyWoodButton) {
        _buyWoodButton->AddClickListener(*this, [this] { BuyWood(); });
    }
}

void ShopPopup::OnFrame() {
    SetButtonsStatus();
}

void ShopPopup::SetButtonsStatus() {
    const GameController* controller = GameController::instance;
    if (_buyGoldButton) {
        // A missing controller turns both buy buttons off.
        _buyGoldButton->SetInteractable(controller && controller->GetWoodCount() >= _goldCost);
    }
    if (_buyWoodButton) {
        _buyWoodButton->SetInteractable(controller && controller->GetTotalMoney() >= _woodCost);
    }
}

void ShopPopup::BuyGold() {
    GameController* controller = GameController::instance;
    // With 100 wood the trade leaves 90 and adds one gold, and the next one has to wait until the
    // player holds 100 again. With 99 nothing happens.
    if (controller && controller->GetWoodCount() >= _goldCost) {
        controller->AddMoney(1);
        controller->SpendWood(kWoodForGold);
    }
}

void ShopPopup::BuyWood() {
    GameController* controller = GameController::instance;
    if (controller && controller->GetTotalMoney() >= _woodCost) {
        // The 1 taken here is separate from _woodCost, which sets only how much must be held.
        controller->AddMoney(-1);
        controller->AddWood(kWoodBought);
    }
}

void ShopPopup::Describe(Fields& f) {
    f("_buyGoldButton", _buyGoldButton);
    f("_buyWoodButton", _buyWoodButton);
    f("_closePopupButton", _closePopupButton);
}

}  // namespace th
