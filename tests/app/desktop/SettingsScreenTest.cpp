// The settings in a real window, on the interface fixture: the gear at the top of the display,
// clear of the counters, the countdown and the wave's badge; the panel over the game with
// its three toggles, an off one looking off. With TH_TEST_PICTURES set to a folder (docs/ for
// the README) the display with the gear and the open panel are saved there as
// settings-gear.png and settings.png.

#include <gtest/gtest.h>

#include <string>

#include "app/desktop/SceneScreenFixture.h"
#include "game/ui/SettingsPopup.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60;

class SettingsScreenTest : public SceneScreenFixture {
protected:
    SettingsScreenTest() : SceneScreenFixture(TH_SOURCE_DIR "/tests/game/ui/fixtures/interface.scene.json") {}

    void Play(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            t.Step(1, kFrame);
            if (frames - i <= 30 && (frames - i) % 3 == 0) {
                PaintFrame(3 * kFrame * t.engine.Time().Scale());
            }
        }
    }
    int Chroma(const Picture& picture, const std::string& button) {
        return picture.At(LeftEdgeOf(*t.Find(button).GetComponent<Widget>(), 8)).Chroma();
    }
};

TEST_F(SettingsScreenTest, TheGearSitsClearOfTheDisplayAndOpensThePanelOverTheGame) {
    Play(1.4f);
    t.Get<Button>("PlayButton").Click();
    Play(1);
    Paint("settings-gear");
    const DrawnWidget* gear = DrawnOf(t.Find("SettingsButton"));
    ASSERT_TRUE(gear);
    EXPECT_TRUE(Inside(gear->bounds, Screen()));
    EXPECT_LT(gear->bounds.min.y, Screen().max.y * 0.2f) << "at the top of the display";
    for (const char* other : {"Resources", "Wave", "WaveBadge", "Approach"}) {
        const DrawnWidget* drawn = DrawnOf(t.Find(other));
        ASSERT_TRUE(drawn) << other;
        const Rect& a = gear->bounds;
        const Rect& b = drawn->bounds;
        EXPECT_TRUE(a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y)
            << "the gear overlaps " << other;
    }

    t.Get<Button>("SettingsButton").Click();
    Play(0.6f);
    t.Get<Button>("MusicToggle").Click();
    Play(0.3f);
    const Picture open = Paint("settings");
    EXPECT_TRUE(ShowsPanel(open, t.Find("SettingsPopup")));
    EXPECT_GT(Chroma(open, "SoundToggle"), 60) << "on";
    EXPECT_LT(Chroma(open, "MusicToggle"), 40) << "off, greyed";
    EXPECT_EQ(t.engine.Time().Scale(), 0);

    t.Get<Button>("SettingsCloseButton").Click();
    Play(0.6f);
    EXPECT_FALSE(t.Get<SettingsPopup>("Settings").IsOpen());
    EXPECT_EQ(t.engine.Time().Scale(), 1);
}

}  // namespace
}  // namespace th
