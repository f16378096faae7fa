#pragma once

#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Faid;
class Popup;

// The interface's switchboard: the game's five main popups, the screen fade and the in-game
// overlay, with one operation per popup for the game flow and for the interface's controls.
// On its first frame it clears the fade, so a scene that starts dark lightens over one second.
class UIController final : public Component {
public:
    void OpenStartPopup();
    void CloseStartPopup();
    void OpenWinPopup();
    void CloseWinPopup();
    void StartWavePopup();
    void OpenYouDiePopup();
    void CloseYouDiePopup();
    void OpenArmyDiePopup();
    void CloseArmyDiePopup();
    void ViewGameOverlay();
    void HideGameOverlay();
    // Closes the start, win and hero-defeat popups and hides the overlay; the army-defeat popup
    // and the wave banner stay as they are.
    void CloseAll();

    void Describe(Fields& f) override;
    // Listed so the state dump can find the overlay.
    void OnCreate() override;
    void OnRemove() override;
    void OnFirstFrame() override;

    // The screen fade, for the game flow's restart.
    Ref<Faid> faid;
    SceneObject* GetOverlay() const { return overlay.Get(); }

private:
    static void Open(const Ref<Popup>& popup);
    // A defeat popup sounds as it comes up, not again while it stays.
    void OpenDefeat(const Ref<Popup>& popup);
    static void Close(const Ref<Popup>& popup);
    void SetOverlay(bool visible);

    Ref<Popup> startPopup;
    Ref<Popup> winPopup;
    Ref<Popup> youDiePopup;
    Ref<Popup> armyDiePopup;
    Ref<Popup> startWavePopup;
    Ref<SceneObject> overlay;
    SoundId _defeatSound = kNoSound;
};

}  // namespace th
