#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;

// One gate of the fort, a building of its own.
//
// So far it only names its building; its hit points from the fort, its obstacle and its leaf
// come with the fort's own behaviour.
class MainGate final : public Component {
public:
    Ref<Building> GetGateBuilding() const { return _gateBuilding; }

    void Describe(Fields& f) override;

private:
    Ref<Building> _gateBuilding;
};

}  // namespace th
