/*
 * Derives gate strength and the choice of main gate from the level of the linked building, read
 * afresh on each call. Without a building the level counts as 0.
 */
#include "game/base/Fort.h"

#include <algorithm>

#include "game/base/Building.h"
#include "game/base/MainGate.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace th {

// Listed so the state dump can name the main gate.
void Fort::OnCreate() {
    World().Index().Add(*this);
}

void Fort::OnRemove() {
    World().Index().Remove(*this);
}

int Fort::Level() const {
    return _building ? _building->GetLevel() : 0;
}

// With a start of 100 and a bonus of 50, level 2 gives 200 hit points.
float Fort::GetGateMaxHp() const {
    return _startHp + _levelBonusHp * static_cast<float>(Level());
}

Ref<Building> Fort::GetMainGate() const {
    const int gates = static_cast<int>(_allGates.size());
    if (Level() == 0 || gates == 0) {
        return nullptr;
    }
    // Level 1 picks the first gate. Levels beyond the list keep the last one: with three gates,
    // level 5 gives index 2.
    const Ref<MainGate>& gate = _allGates[std::clamp(Level() - 1, 0, gates - 1)];
    return gate ? gate->GetGateBuilding() : nullptr;
}

void Fort::Describe(Fields& f) {
    f("_building", _building);
    f("_startHp", _startHp);
    f("_levelBonusHp", _levelBonusHp);
    f("_allGates", _allGates);
}

}  // namespace th
