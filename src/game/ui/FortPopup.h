#pragma once

#include "game/ui/BuildingUpgradePopup.h"

namespace th {

class Fort;

// The fort's upgrade popup: its level reads "lvl 3", and its armour is the maximum hit points
// of the fort's current main gate, rounded up (0 while the fort has no main gate).
class FortPopup final : public BuildingUpgradePopup {
public:
    void Describe(Fields& f) override;

private:
    Ref<Building> TakeBuilding() const override;
    std::string LevelText(int level) const override;
    void RefreshCount() override;
    void ViewCount() override;

    Ref<Fort> _fort;
    Ref<Text> _armorCountTextField;
    int _armorCount = 0;
};

}  // namespace th
