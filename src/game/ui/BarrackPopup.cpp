/*
 * Fills in the hooks of BuildingUpgradePopup for a barrack: the building to upgrade, the wording
 * of its level and the soldier count. RefreshCount stores the count and ViewCount prints the
 * stored number, while the base class decides when each runs.
 */
#include "game/ui/BarrackPopup.h"

#include "game/base/Barrack.h"
#include "game/base/Building.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"

namespace th {

Ref<Building> BarrackPopup::TakeBuilding() const {
    return _barrack ? _barrack->GetBuilding() : nullptr;
}

std::string BarrackPopup::LevelText(int level) const {
    return std::to_string(level) + " lvl";
}

void BarrackPopup::RefreshCount() {
    _warriorsCount = _barrack ? _barrack->GetAllyesCount() : 0;
}

void BarrackPopup::ViewCount() {
    if (_wariorsCountTextField) {
        _wariorsCountTextField->SetText(std::to_string(_warriorsCount));
    }
}

void BarrackPopup::Describe(Fields& f) {
    f("_barrack", _barrack);
    BuildingUpgradePopup::Describe(f);
    f("_wariorsCountTextField", _wariorsCountTextField);
}

}  // namespace th
