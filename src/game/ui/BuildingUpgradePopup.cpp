/*
 * Runs an upgrade popup whose building-specific parts come from virtual hooks. OnCreate takes the
 * building and wires the buttons. From then on RefreshValues caches the level, price and count,
 * and ViewCurrentValues writes that cache to the labels. OnFrame repeats the pair once the
 * building's level differs from the cached one, so neither upgrade path touches the labels itself.
 */
#include "game/ui/BuildingUpgradePopup.h"

#include "game/base/Building.h"
#include "game/flow/GameController.h"
#include "game/services/AdsModule.h"
#include "game/ui/Popup.h"
#include "game/ui/RewardedAd.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace th {

void BuildingUpgradePopup::OnCreate() {
    _popup = GetComponent<Popup>();
    // The building is taken only here; if the hook returns null, refreshes keep the old values and
    // both upgrades do nothing.
    _building = TakeBuilding();
    if (_closePopupButton) {
        _closePopupButton->AddClickListener(*this, [this] {
            if (_popup) {
                _popup->ClosePopup();
            }
        });
    }
    if (_levelUpButton) {
        _levelUpButton->AddClickListener(*this, [this] { BuildingLevelUp(); });
    }
    if (_adsLevelUpButton) {
        _adsLevelUpButton->AddClickListener(*this, [this] { BuildingAdsLevelUp(); });
    }
}

void BuildingUpgradePopup::OnEnable() {
    RefreshValues();
    ViewCurrentValues();
}

void BuildingUpgradePopup::OnFrame() {
    // The refresh comes before the button update so that the wood is compared with the new level's
    // price. If the price rises from 10 to 20 while 15 wood is left, the button is disabled in
    // this same frame.
    if (IsLevelChange()) {
        RefreshValues();
        ViewCurrentValues();
    }
    SetLevelUpButtonStatus();
}

void BuildingUpgradePopup::RefreshValues() {
    if (!_building) {
        return;
    }
    _levelNumber = _building->GetLevel();
    _levelUpCost = _building->GetLevelUpWoodCount();
    RefreshCount();
}

void BuildingUpgradePopup::ViewCurrentValues() {
    if (_levelNumberTextField) {
        _levelNumberTextField->SetText(LevelText(_levelNumber));
    }
    if (_levelUpCostTextField) {
        _levelUpCostTextField->SetText(std::to_string(_levelUpCost));
    }
    ViewCount();
}

bool BuildingUpgradePopup::IsLevelChange() const {
    return _building && _building->GetLevel() != _levelNumber;
}

// Runs every frame, not just on a level change, because the wood and the ad's readiness change on
// their own. Wood equal to the price is enough; without a game controller or ads module the
// matching button is disabled.
void BuildingUpgradePopup::SetLevelUpButtonStatus() {
    if (_levelUpButton) {
        _levelUpButton->SetInteractable(GameController::instance &&
                                        GameController::instance->GetWoodCount() >= _levelUpCost);
    }
    if (_adsLevelUpButton) {
        _adsLevelUpButton->SetInteractable(AdsModule::instance && AdsModule::instance->IsRewardReady());
    }
}

// The button is interactable only while the wood covers the price, so it is not tested again.
void BuildingUpgradePopup::BuildingLevelUp() {
    if (_building) {
        _building->LevelUp(true);
    }
}

// Both building popups ask for the ad under the fort's placement.
void BuildingUpgradePopup::BuildingAdsLevelUp() {
    // The building is tested when the callback runs rather than at the press, since it may be gone
    // by the time the ad ends.
    StartSequence(PlayRewardedAd("fort_level_up", [this] {
        if (_building) {
            _building->LevelUp(false);
        }
    }));
}

void BuildingUpgradePopup::Describe(Fields& f) {
    f("_levelNumberTextField", _levelNumberTextField);
    f("_levelUpCostTextField", _levelUpCostTextField);
    f("_levelUpButton", _levelUpButton);
    f("_adsLevelUpButton", _adsLevelUpButton);
    f("_closePopupButton", _closePopupButton);
}

}  // namespace th
