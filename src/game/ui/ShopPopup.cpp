/*
 * Trades wood for gold and gold for wood through two buttons. OnCreate attaches the click handlers
 * and, through SetButtonsStatus, the conditions that enable the buttons. The same CanBuy tests
 * guard the trades themselves, and since they fail without a controller, BuyGold and BuyWood can
 * use it directly.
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
            // Tested at the click, so a missing popup makes the close button do nothing.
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
    SetButtonsStatus();
}

void ShopPopup::SetButtonsStatus() {
    if (_buyGoldButton) {
        _buyGoldButton->SetInteractableWhile(*this, [this] { return CanBuyGold(); });
    }
    if (_buyWoodButton) {
        _buyWoodButton->SetInteractableWhile(*this, [this] { return CanBuyWood(); });
    }
}

bool ShopPopup::CanBuyGold() const {
    return GameController::instance && GameController::instance->GetWoodCount() >= _goldCost;
}

bool ShopPopup::CanBuyWood() const {
    return GameController::instance && GameController::instance->GetTotalMoney() >= _woodCost;
}

// With exactly 100 wood held, one purchase takes 10 and adds one coin; the 90 left are below
// `_goldCost`, so the next press is refused.
void ShopPopup::BuyGold() {
    if (CanBuyGold()) {
        GameController::instance->AddMoney(1);
        GameController::instance->SpendWood(kWoodForGold);
    }
}

void ShopPopup::BuyWood() {
    if (CanBuyWood()) {
        // The coin taken is written here as 1, apart from the `_woodCost` that CanBuyWood tests,
        // so a change of price has to touch both.
        GameController::instance->AddMoney(-1);
        GameController::instance->AddWood(kWoodBought);
    }
}

void ShopPopup::Describe(Fields& f) {
    f("_buyGoldButton", _buyGoldButton);
    f("_buyWoodButton", _buyWoodButton);
    f("_closePopupButton", _closePopupButton);
}

}  // namespace th
