/*
 * Extends the shared resurrection popup with a close button and supplies its resurrection step,
 * which asks the game controller to bring back the soldiers.
 */
#include "game/ui/ArmyDiePopup.h"

#include "game/flow/GameController.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"

namespace th {

void ArmyDiePopup::OnCreate() {
    ResurrectionPopup::OnCreate();
    if (_closePopupButton) {
        _closePopupButton->AddClickListener(*this, [this] { ClosePopup(); });
    }
}

// Without a game controller this does nothing.
void ArmyDiePopup::ResurrectFallen() {
    if (GameController::instance) {
        GameController::instance->ResurrectAllAllyes();
    }
}

void ArmyDiePopup::Describe(Fields& f) {
    ResurrectionPopup::Describe(f);
    f("_closePopupButton", _closePopupButton);
}

}  // namespace th
