/*
 * Turns the game flow's requests into calls on the popups, the overlay and the fade. The public
 * operations are thin wrappers: they pass their own popup to Open, OpenDefeat or Close, or a flag
 * to SetOverlay, and those helpers skip a reference that is not set. A scene can therefore leave
 * out a popup or the overlay, and its operations then do nothing.
 */
#include "game/ui/UIController.h"

#include "game/ui/Faid.h"
#include "game/ui/Popup.h"
#include "platform/audio/SoundService.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

void UIController::OnCreate() {
    World().Index().Add(*this);
    // Looked up once and kept, so opening a defeat popup needs no search by name.
    _defeatSound = Sound().Find("defeat");
}

void UIController::OnRemove() {
    World().Index().Remove(*this);
}

void UIController::OnFirstFrame() {
    if (faid) {
        faid->FaidOff();
    }
}

void UIController::Open(const Ref<Popup>& popup) {
    if (popup) {
        popup->OpenPopup();
    }
}

void UIController::OpenDefeat(const Ref<Popup>& popup) {
    // Asked before opening, since this is what tells a new defeat from a repeated request; a
    // repeat neither plays the sound nor opens the popup again.
    if (popup && !popup->IsOpen()) {
        Sound().PlayInterface(_defeatSound);
        popup->OpenPopup();
    }
}

void UIController::Close(const Ref<Popup>& popup) {
    if (popup) {
        popup->ClosePopup();
    }
}

void UIController::SetOverlay(bool visible) {
    if (overlay) {
        overlay->SetActive(visible);
    }
}

void UIController::OpenStartPopup() {
    Open(startPopup);
}
void UIController::CloseStartPopup() {
    Close(startPopup);
}
void UIController::OpenWinPopup() {
    Open(winPopup);
}
void UIController::CloseWinPopup() {
    Close(winPopup);
}
// Has no closing counterpart here, because the banner closes itself by the timer on its own
// object.
void UIController::StartWavePopup() {
    Open(startWavePopup);
}
void UIController::OpenYouDiePopup() {
    OpenDefeat(youDiePopup);
}
void UIController::CloseYouDiePopup() {
    Close(youDiePopup);
}
void UIController::OpenArmyDiePopup() {
    OpenDefeat(armyDiePopup);
}
void UIController::CloseArmyDiePopup() {
    Close(armyDiePopup);
}
void UIController::ViewGameOverlay() {
    SetOverlay(true);
}
void UIController::HideGameOverlay() {
    SetOverlay(false);
}

// Closes each popup without asking whether it is open.
void UIController::CloseAll() {
    Close(startPopup);
    Close(winPopup);
    Close(youDiePopup);
    SetOverlay(false);
}

// Beside the references, seven operations are registered by name. Opening the start, win, wave and
// hero-defeat popups and showing the overlay are not among them, so a control that needs one of
// these by name requires a new entry.
void UIController::Describe(Fields& f) {
    f("startPopup", startPopup);
    f("winPopup", winPopup);
    f("youDiePopup", youDiePopup);
    f("armyDiePopup", armyDiePopup);
    f("startWavePopup", startWavePopup);
    f("faid", faid);
    f("overlay", overlay);
    f.Call("CloseStartPopup", [this] { CloseStartPopup(); });
    f.Call("CloseWinPopup", [this] { CloseWinPopup(); });
    f.Call("CloseYouDiePopup", [this] { CloseYouDiePopup(); });
    f.Call("OpenArmyDiePopup", [this] { OpenArmyDiePopup(); });
    f.Call("CloseArmyDiePopup", [this] { CloseArmyDiePopup(); });
    f.Call("HideGameOverlay", [this] { HideGameOverlay(); });
    f.Call("CloseAll", [this] { CloseAll(); });
}

}  // namespace th
