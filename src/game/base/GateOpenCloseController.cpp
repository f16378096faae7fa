/*
 * Swings a gate's leaf through one animator bool, which is also the only record of whether it is
 * open. Trigger events from the hero reach Open and Close only in auto mode, while direct calls
 * work in either mode. OnCreate must look up the parameter before anything reads or writes it.
 */
#include "game/base/GateOpenCloseController.h"

#include "game/base/PlayThrough.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace th {

void GateOpenCloseController::Describe(Fields& f) {
    f("_animator", _animator, FieldFlag::Required);
    f("_isAuthoOpenForPlayer", _isAuthoOpenForPlayer);
}

// The parameter's name is looked up once; the leaf reads and writes it by index from then on.
void GateOpenCloseController::OnCreate() {
    if (_animator) {
        _openParameter = _animator->Id(_animatorOpenBoolKey);
    }
}

// A leaf whose bool starts out true is shut here, whatever the mode.
void GateOpenCloseController::OnFirstFrame() {
    Close();
}

bool GateOpenCloseController::IsOpen() const {
    return _animator && _animator->GetBool(_openParameter);
}

void GateOpenCloseController::Open() {
    if (!IsOpen()) {
        SetOpen(true);
    }
}

void GateOpenCloseController::Close() {
    if (IsOpen()) {
        SetOpen(false);
    }
}

void GateOpenCloseController::SetOpen(bool open) {
    if (_animator) {
        _animator->SetBool(_openParameter, open);
    }
}

void GateOpenCloseController::OnTriggerEnter(Collider& other) {
    if (_isAuthoOpenForPlayer && IsHero(other)) {
        Open();
    }
}

void GateOpenCloseController::OnTriggerExit(Collider& other) {
    if (_isAuthoOpenForPlayer && IsHero(other)) {
        Close();
    }
}

}  // namespace th
