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
    SetLevelUpButtonStatus();
}

void BuildingUpgradePopup::OnEnable() {
    RefreshValues();
    ViewCurrentValues();
}

void BuildingUpgradePopup::OnFrame() {
    if (IsLevelChange()) {
        RefreshValues();
        ViewCurrentValues();
    }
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

// Once, at creation: the buttons ask whenever they are looked at or pressed.
void BuildingUpgradePopup::SetLevelUpButtonStatus() {
    if (_levelUpButton) {
        _levelUpButton->SetInteractableWhile(*this, [this] { return CanPayLevelUp(); });
    }
    if (_adsLevelUpButton) {
        _adsLevelUpButton->SetInteractableWhile(
            *this, [] { return AdsModule::instance && AdsModule::instance->IsRewardReady(); });
    }
}

// The building's own price as it stands now, not the label's: a press just after another, before
// the label follows, must not buy the next level at the old price. A standing building holds no
// deposited wood, so what is missing is the whole price its level-up takes.
bool BuildingUpgradePopup::CanPayLevelUp() const {
    return _building && GameController::instance &&
           GameController::instance->GetWoodCount() >= _building->GetLevelUpWoodCount();
}

void BuildingUpgradePopup::BuildingLevelUp() {
    if (CanPayLevelUp()) {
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
