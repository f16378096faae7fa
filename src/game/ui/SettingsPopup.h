#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Button;
class Popup;
class Text;

// The player's choices: sound, music and vibration, each a toggle on a panel showing its state.
// They are kept in the preferences store beside the progress ("soundOn", "musicOn",
// "vibrationOn"; a save without them reads as all on) and handed to the sound service and the
// haptics at creation. The component sits on an object that stays on, above the panel and its
// shade, so it keeps watching the world while the panel is closed.
//
// While the panel is open the world holds still, as behind the other popups that stop time;
// closing it gives back the time scale that stood when it opened, so a defeat popup open
// beneath it keeps the world still. The button that opens it shows only while the world runs:
// behind a popup that stops time (and behind this one) it would lie under that popup's shade.
class SettingsPopup final : public Component {
public:
    void OpenSettings();
    void CloseSettings();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    bool IsOpen() const;

    void Describe(Fields& f) override;
    // Listed for the state dump.
    void OnCreate() override;
    void OnRemove() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Apply();
    void Store(const char* key, bool on);
    void ShowStates();

    Ref<Popup> _popup;
    Ref<SceneObject> _openButton;
    Ref<Button> _soundToggle;
    Ref<Button> _musicToggle;
    Ref<Button> _vibrationToggle;
    Ref<Text> _soundState;
    Ref<Text> _musicState;
    Ref<Text> _vibrationState;
    bool _sound = true;
    bool _music = true;
    bool _vibration = true;
    float _scaleWhenOpened = 1;
};

}  // namespace th
