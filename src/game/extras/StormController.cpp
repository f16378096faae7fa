/*
 * Polls the game's fight state each frame and compares it with _isActive, so the effects are
 * touched only when the two differ.
 */
#include "game/extras/StormController.h"

#include "game/flow/GameController.h"
#include "platform/core/Fields.h"
#include "platform/presentation/ParticleEffect.h"

namespace th {

void StormController::OnFirstFrame() {
    // Called directly because _isActive starts false, and the check in OnFrame would see nothing
    // to stop.
    StopStorm();
}

void StormController::OnFrame() {
    // Without a game controller this counts as peace, so a running storm stops.
    const bool fight = GameController::instance && GameController::instance->IsFight();
    if (fight && !_isActive) {
        StartStorm();
    }
    if (!fight && _isActive) {
        StopStorm();
    }
}

void StormController::StartStorm() {
    _isActive = true;
    for (const Ref<ParticleEffect>& fx : _fxSet) {
        if (fx) {
            fx->Play();
        }
    }
}

void StormController::StopStorm() {
    _isActive = false;
    for (const Ref<ParticleEffect>& fx : _fxSet) {
        if (fx) {
            fx->Stop();
        }
    }
}

void StormController::Describe(Fields& f) {
    f("_fxSet", _fxSet);
}

}  // namespace th
