#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class Button;
class Popup;
class Text;

// What the barrack and fort popups share, on the object of their Popup: the building's level,
// the wood its next level costs and what it gives, read afresh at every opening and then only
// when the level changes; an upgrade for wood, interactable while the wood covers the price, and
// one for a watched rewarded ad, interactable while an ad is ready. Both buttons ask at every
// look, so they are right from the frame the popup opens in; the upgrade asks the price again
// when pressed and never takes more wood than there is.
//
// The ad upgrade polls the ad's end once a frame and raises the level only when the ad was
// watched. It runs on when the popup closes before the ad ends: a player who watched the ad
// gets the level even if he walked out of the zone meanwhile.
class BuildingUpgradePopup : public Component {
public:
    void Describe(Fields& f) override;
    void OnCreate() override;
    // Every opening switches the object on.
    void OnEnable() override;
    void OnFrame() override;

protected:
    // The building upgraded, taken at creation from the popup's barrack or fort.
    virtual Ref<Building> TakeBuilding() const = 0;
    // The level as the popup's label reads it.
    virtual std::string LevelText(int level) const = 0;
    // Reads and shows what the building gives at its level.
    virtual void RefreshCount() = 0;
    virtual void ViewCount() = 0;

private:
    void RefreshValues();
    void ViewCurrentValues();
    bool IsLevelChange() const;
    void SetLevelUpButtonStatus();
    bool CanPayLevelUp() const;
    void BuildingLevelUp();
    void BuildingAdsLevelUp();

    Ref<Text> _levelNumberTextField;
    Ref<Text> _levelUpCostTextField;
    Ref<Button> _levelUpButton;
    Ref<Button> _adsLevelUpButton;
    Ref<Button> _closePopupButton;
    Popup* _popup = nullptr;  // on this object, so it lives exactly as long as this component
    Ref<Building> _building;
    int _levelNumber = 0;
    int _levelUpCost = 0;
};

}  // namespace th
