#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class MainGate;

// The fort: a building that owns a row of gates. Its level picks the main gate, the one
// raiders attack first and soldiers defend, and gives every gate its hit points.
class Fort final : public Component {
public:
    float GetGateMaxHp() const;
    // None while the fort is unbuilt; else the gate of its level, the last one past the end.
    Ref<Building> GetMainGate() const;
    Ref<Building> GetBuilding() const { return _building; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

private:
    int Level() const;

    Ref<Building> _building;
    float _startHp = 100;
    float _levelBonusHp = 0;
    std::vector<Ref<MainGate>> _allGates;
};

}  // namespace th
