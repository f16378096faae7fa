/*
 * Keeps three on/off choices in step across the preferences, the sound and vibration services and
 * the panel's labels. OnCreate loads the flags and applies them; each toggle then flips its flag
 * and passes through Store, which applies, redraws and saves. Opening and closing the panel also
 * stops time and gives it back, so the two must stay paired: the scale saved by OpenSettings is
 * what CloseSettings restores.
 */
#include "game/ui/SettingsPopup.h"

#include "game/ui/Popup.h"
#include "platform/audio/SoundService.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/device/HapticsSwitch.h"
#include "platform/device/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace th {

namespace {

// These names are the saved format: under a changed name an earlier choice is not found, and the
// setting reads as on again.
constexpr const char* kSoundKey = "soundOn";
constexpr const char* kMusicKey = "musicOn";
constexpr const char* kVibrationKey = "vibrationOn";
constexpr Color kOnColor{0.32f, 0.62f, 0.34f, 1};
constexpr Color kOffColor{0.42f, 0.4f, 0.38f, 1};

}  // namespace

void SettingsPopup::Describe(Fields& f) {
    f("_popup", _popup, FieldFlag::Required);
    f("_openButton", _openButton);
    f("_soundToggle", _soundToggle);
    f("_musicToggle", _musicToggle);
    f("_vibrationToggle", _vibrationToggle);
    f("_soundState", _soundState);
    f("_musicState", _musicState);
    f("_vibrationState", _vibrationState);
    f.Call("OpenSettings", [this] { OpenSettings(); });
    f.Call("CloseSettings", [this] { CloseSettings(); });
    f.Call("ToggleSound", [this] { ToggleSound(); });
    f.Call("ToggleMusic", [this] { ToggleMusic(); });
    f.Call("ToggleVibration", [this] { ToggleVibration(); });
}

// Any stored value but 0 is on: only the game writes these keys, and it writes 0 or 1.
void SettingsPopup::OnCreate() {
    World().Index().Add(*this);
    const auto stored = [this](const char* key) { return !Prefs().HasKey(key) || Prefs().GetInt(key) != 0; };
    _sound = stored(kSoundKey);
    _music = stored(kMusicKey);
    _vibration = stored(kVibrationKey);
    // Passes the loaded flags on without saving them; the labels are first written in
    // OnFirstFrame.
    Apply();
}

void SettingsPopup::OnRemove() {
    World().Index().Remove(*this);
}

void SettingsPopup::OnFirstFrame() {
    ShowStates();
}

void SettingsPopup::OnFrame() {
    if (_openButton) {
        _openButton->SetActive(Time().Scale() != 0);
    }
}

bool SettingsPopup::IsOpen() const {
    // An unset popup counts as closed, so CloseSettings then returns without touching the time
    // scale.
    return _popup && _popup->IsOpen();
}

void SettingsPopup::OpenSettings() {
    // A second opening must stop here: it would save the 0 set by the first as the scale to return
    // to, and closing would leave the world still.
    if (!_popup || _popup->IsOpen()) {
        return;
    }
    // Read before the scale is set to 0, or the value to restore would be lost.
    _scaleWhenOpened = Time().Scale();
    Time().SetScale(0);
    ShowStates();
    _popup->OpenPopup();
}

void SettingsPopup::CloseSettings() {
    if (!IsOpen()) {
        return;
    }
    _popup->ClosePopup();
    Time().SetScale(_scaleWhenOpened);
}

void SettingsPopup::ToggleSound() {
    _sound = !_sound;
    Store(kSoundKey, _sound);
}

void SettingsPopup::ToggleMusic() {
    _music = !_music;
    Store(kMusicKey, _music);
}

void SettingsPopup::ToggleVibration() {
    _vibration = !_vibration;
    Store(kVibrationKey, _vibration);
}

// The shared end of each toggle. The flag must already be flipped, because Apply and ShowStates
// read the members; `on` serves only the stored value.
void SettingsPopup::Store(const char* key, bool on) {
    Apply();
    ShowStates();
    Prefs().SetInt(key, on ? 1 : 0);
    Prefs().Save();
}

// Hands over all three flags whichever one changed, so the services match the members after each
// call.
void SettingsPopup::Apply() {
    Sound().SetSoundOn(_sound);
    Sound().SetMusicOn(_music);
    World().Vibration().SetOn(_vibration);
}

void SettingsPopup::ShowStates() {
    // The button and its text are tested separately, so a row with only one of them still shows
    // its state.
    const auto show = [](const Ref<Button>& toggle, const Ref<Text>& state, bool on) {
        if (toggle) {
            toggle->SetColor(on ? kOnColor : kOffColor);
        }
        if (state) {
            state->SetText(on ? "On" : "Off");
        }
    };
    show(_soundToggle, _soundState, _sound);
    show(_musicToggle, _musicState, _music);
    show(_vibrationToggle, _vibrationState, _vibration);
}

}  // namespace th
