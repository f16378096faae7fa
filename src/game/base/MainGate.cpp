#include "game/base/MainGate.h"

#include "game/base/Building.h"
#include "game/base/Fort.h"
#include "game/base/GateOpenCloseController.h"
#include "game/base/PlayThrough.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace th {

void MainGate::Describe(Fields& f) {
    f("_fort", _fort);
    f("_gateBuilding", _gateBuilding, FieldFlag::Required);
    f("_openController", _openController);
    f("_obstacle", _obstacle);
}

// Re-enabling a destroyed gate refills its health but leaves it destroyed: only renovation
// stands it up again.
void MainGate::OnEnable() {
    SetMaxHp();
}

void MainGate::SetMaxHp() {
    if (_fort && _gateBuilding) {
        _gateBuilding->SetMaxHp(_fort->GetGateMaxHp());
    }
}

// Decided afresh every frame, so a gate that falls mid-fight opens the passage on the next one.
void MainGate::OnFrame() {
    const bool isBattle = IsFightOn() && _gateBuilding && !_gateBuilding->IsDestroy();
    if (_obstacle) {
        _obstacle->SetActive(isBattle);
    }
    if (!_openController) {
        return;
    }
    if (isBattle) {
        _openController->AutoOpenOff();
        _openController->Close();
    } else {
        _openController->AutoOpenOn();
    }
}

}  // namespace th
