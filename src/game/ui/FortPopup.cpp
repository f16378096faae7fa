/*
 * Fills in the hooks of BuildingUpgradePopup for the fort. The upgraded building is the fort's
 * own, while the armour figure comes from its main gate.
 */
#include "game/ui/FortPopup.h"

#include <cmath>

#include "game/base/Building.h"
#include "game/base/Fort.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"

namespace th {

Ref<Building> FortPopup::TakeBuilding() const {
    return _fort ? _fort->GetBuilding() : nullptr;
}

std::string FortPopup::LevelText(int level) const {
    return "lvl " + std::to_string(level);
}

void FortPopup::RefreshCount() {
    // The gate is asked for at each refresh instead of being kept, so the figure follows the
    // fort's current gate.
    const Ref<Building> gate = _fort ? _fort->GetMainGate() : nullptr;
    // A maximum of 100.2 hit points shows as 101.
    _armorCount = gate ? static_cast<int>(std::ceil(gate->GetMaxHpCount())) : 0;
}

void FortPopup::ViewCount() {
    if (_armorCountTextField) {
        _armorCountTextField->SetText(std::to_string(_armorCount));
    }
}

void FortPopup::Describe(Fields& f) {
    f("_fort", _fort);
    BuildingUpgradePopup::Describe(f);
    f("_armorCountTextField", _armorCountTextField);
}

}  // namespace th
