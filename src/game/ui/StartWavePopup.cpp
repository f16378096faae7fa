/*
 * Adds up game time while the popup on the same object is open, then closes it.
 */
#include "game/ui/StartWavePopup.h"

#include "game/ui/Popup.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"

namespace th {

void StartWavePopup::OnCreate() {
    _popup = GetComponent<Popup>();
}

void StartWavePopup::OnFrame() {
    if (!_popup || !_popup->IsOpen()) {
        return;
    }
    _closeTimer += Time().Delta();
    if (_closeTimer > _closeDelay) {
        _popup->ClosePopup();
        // Back to zero, so that the next opening gets its full delay.
        _closeTimer = 0;
    }
}

void StartWavePopup::Describe(Fields& f) {
    f("_closeDelay", _closeDelay);
}

}  // namespace th
