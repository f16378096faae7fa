// The settings panel: what it reads from the save and writes back, the world held still while
// it is open, and the choices reaching the sound and the haptics.

#include "game/ui/SettingsPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/device/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace th {
namespace {

constexpr const char* kScene = R"({
    "import": [")" TH_SOURCE_DIR R"(/assets/templates/interface.json", ")" TH_SOURCE_DIR
                               R"(/assets/templates/settings.json"],
    "objects": [
        {"id": "gear", "template": "settings_button",
         "set": {"Button": {"onClick": [{"target": "@settings/SettingsPopup", "call": "OpenSettings"}]}}},
        {"id": "settings", "template": "settings_popup", "set": {"SettingsPopup": {"_openButton": "@gear"}}}]})";

class SettingsPopupTest : public ::testing::Test {
protected:
    void Load() {
        t.Load(kScene);
        t.Step();
    }
    void Press(const std::string& button) {
        t.Get<Button>(button).Click();
        t.Step(20);  // the panel's fade
    }
    SettingsPopup& settings() { return t.Get<SettingsPopup>("Settings"); }
    std::string State(const std::string& text) { return t.Get<Text>(text).Value(); }

    TestEngine t;
};

TEST_F(SettingsPopupTest, ASaveWithoutTheChoicesIsAllOnAndEachToggleIsStoredAtOnce) {
    t.Prefs().SetInt("Level", 4);  // a save from before the settings
    Load();
    EXPECT_TRUE(t.Sound().IsSoundOn());
    EXPECT_TRUE(t.Sound().IsMusicOn());
    EXPECT_TRUE(t.engine.Vibration().IsOn());
    EXPECT_EQ(State("SoundState"), "On");

    Press("SettingsButton");
    Press("MusicToggle");
    Press("VibrationToggle");
    Press("VibrationToggle");
    EXPECT_FALSE(t.Sound().IsMusicOn());
    EXPECT_EQ(State("MusicState"), "Off");
    EXPECT_EQ(State("VibrationState"), "On");
    EXPECT_NE(t.Get<Button>("MusicToggle").ButtonColor().g, t.Get<Button>("SoundToggle").ButtonColor().g)
        << "an off toggle looks off";
    const auto& saved = t.Prefs().Saved();
    EXPECT_EQ(saved.at("musicOn"), 0);
    EXPECT_EQ(saved.at("vibrationOn"), 1);
    EXPECT_EQ(saved.count("soundOn"), 0u) << "untouched, not written";
    EXPECT_EQ(saved.at("Level"), 4);
}

TEST_F(SettingsPopupTest, StoredChoicesAreHandedToTheSoundAndTheHapticsAtCreation) {
    t.Prefs().SetInt("soundOn", 0);
    t.Prefs().SetInt("musicOn", 0);
    t.Prefs().SetInt("vibrationOn", 0);
    Load();
    EXPECT_FALSE(t.Sound().IsSoundOn());
    EXPECT_FALSE(t.Sound().IsMusicOn());
    EXPECT_EQ(State("SoundState"), "Off");

    t.engine.Haptics().Pulse(HapticPulse::Success);
    t.Step();
    EXPECT_TRUE(t.Haptics().Pulses().empty()) << "vibration off: no pulse reaches the device";
    EXPECT_TRUE(t.Speakers().Starts().empty());

    Press("SettingsButton");
    Press("VibrationToggle");
    t.engine.Haptics().Pulse(HapticPulse::Success);
    EXPECT_EQ(t.Haptics().Count(HapticPulse::Success), 1u);
}

// The panel holds the world still and gives back the scale it found, so one opened over a
// defeat popup (which holds the scale at 0) does not set the world going when it closes.
TEST_F(SettingsPopupTest, ClosingGivesBackTheTimeScaleThatStoodWhenItOpened) {
    struct Case {
        float before;
        const char* why;
    };
    for (const Case& c :
         {Case{1, "playing"}, Case{0.5f, "a slowed world"}, Case{0, "under a defeat popup"}}) {
        SCOPED_TRACE(c.why);
        t.SetTimeScale(c.before);
        Load();
        settings().OpenSettings();
        t.Step(20);
        EXPECT_TRUE(settings().IsOpen());
        EXPECT_EQ(t.engine.Time().Scale(), 0);
        EXPECT_EQ(t.engine.Time().Delta(), 0) << "the world holds still";
        EXPECT_FALSE(t.Find("SettingsButton").IsActiveSelf()) << "under the panel's shade";
        settings().OpenSettings();  // pressed twice: the scale it found is still the first one
        t.Get<Button>("SettingsCloseButton").Click();
        t.Step();
        EXPECT_FALSE(settings().IsOpen());
        EXPECT_EQ(t.engine.Time().Scale(), c.before);
        EXPECT_EQ(t.Find("SettingsButton").IsActiveSelf(), c.before != 0);
    }
}

}  // namespace
}  // namespace th
