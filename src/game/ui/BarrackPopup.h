#pragma once

#include "game/ui/BuildingUpgradePopup.h"

namespace th {

class Barrack;

// The barrack's upgrade popup: its level reads "3 lvl", and it shows the soldiers the barrack
// sends at that level (none while destroyed).
class BarrackPopup final : public BuildingUpgradePopup {
public:
    void Describe(Fields& f) override;

private:
    Ref<Building> TakeBuilding() const override;
    std::string LevelText(int level) const override;
    void RefreshCount() override;
    void ViewCount() override;

    Ref<Barrack> _barrack;
    Ref<Text> _wariorsCountTextField;
    int _warriorsCount = 0;
};

}  // namespace th
