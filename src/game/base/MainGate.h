#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class Fort;
class GateOpenCloseController;

// One gate of the fort, a building of its own. Whenever its object is enabled (at load, and
// every time the fort switches its level models) it takes the fort's current gate hit points,
// full. Each frame it picks its mode: in peace, or once its building is destroyed, the
// obstacle is off and the leaf opens for the hero; while a fight is on and it stands, the
// obstacle closes the passage and the leaf stays shut.
class MainGate final : public Component {
public:
    // The fort's gate value becomes the gate building's maximum and current hit points.
    void SetMaxHp();
    Ref<Building> GetGateBuilding() const { return _gateBuilding; }

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Ref<Fort> _fort;
    Ref<Building> _gateBuilding;
    Ref<GateOpenCloseController> _openController;
    Ref<SceneObject> _obstacle;
};

}  // namespace th
