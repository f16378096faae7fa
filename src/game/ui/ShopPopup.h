#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Button;
class Popup;

// The shop's trade popup, on the object of its Popup: one gold coin for 10 wood (for a player
// who holds at least 100), and 70 wood for one gold coin. The buttons ask at every look
// whether their trade can be paid, so they are right from the frame the popup opens in, and
// each trade tests the amount again when pressed; gold spent here comes off the play-through's
// earnings as well as the store.
class ShopPopup final : public Component {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    // Once, at creation: the buttons ask whenever they are looked at or pressed.
    void SetButtonsStatus();
    bool CanBuyGold() const;
    bool CanBuyWood() const;
    void BuyGold();
    void BuyWood();

    Ref<Button> _buyGoldButton;
    Ref<Button> _buyWoodButton;
    Ref<Button> _closePopupButton;
    Popup* _popup = nullptr;               // on this object, so it lives exactly as long as this component
    static constexpr int _goldCost = 100;  // wood the player must hold to buy gold
    static constexpr int _woodCost = 1;    // gold the player must hold to buy wood
};

}  // namespace th
