// The shipped level in a real window, played by the autoplay bot on a fixed step: the start
// popup, a building's popup as the bot walks into its zone, a fight at the gate, the won wave
// and the hero's defeat. Each frame is read back and checked where it matters; with
// TH_TEST_PICTURES set to a folder (docs/ for the README) they are saved there as level-*.png.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/desktop/SceneScreenFixture.h"
#include "app/bot/AutoplayBot.h"
#include "app/bot/BotSight.h"
#include "game/combat/PlayerController.h"
#include "game/ui/Popup.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60;

class LevelScreensTest : public SceneScreenFixture {
protected:
    LevelScreensTest() : SceneScreenFixture(TH_SOURCE_DIR "/assets/scenes/level.scene.json") {}

    // The bot plays until `moment` holds (looked at every frame) or `seconds` of run time have
    // passed; a second more with nobody at the controls follows, painted frame by frame, so
    // particles and transitions have run as in the window.
    bool PlayUntil(const std::function<bool(const BotSight&)>& moment, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (moment(LookAround(t.engine))) {
                t.Input().SetKeyAxes({});
                for (int i = 0; i < 60; ++i) {
                    t.Step(1, kFrame);
                    PaintFrame(kFrame * t.engine.Time().Scale());
                }
                return true;
            }
            bot.Play(t.engine);
            t.Step(1, kFrame);
        }
        return false;
    }

    AutoplayBot bot;
};

TEST_F(LevelScreensTest, TheLevelPlayedByTheBotFromTheStartPopupToTheHerosDefeat) {
    // Before the bot presses Play: once the fade has cleared, the popup over the dimmed base.
    for (int i = 0; i < 84; ++i) {
        t.Step(1, kFrame);
    }
    // A network with an ad of each kind at hand, so the ad buttons look as a player meets them.
    t.Ads().FinishInitialising();
    t.Ads().CompleteLoad(AdFormat::Interstitial);
    t.Ads().CompleteLoad(AdFormat::Rewarded);
    Picture start = Paint("level-start");
    EXPECT_TRUE(ShowsPanel(start, t.Find("StartPopup")));
    const Rgb grass = start.At({270, 800});
    EXPECT_TRUE(grass.g > grass.r && grass.g > grass.b)
        << "the clearing's grass below the popup " << Shown(grass);

    // Walking into a standing building opens its popup.
    ASSERT_TRUE(
        PlayUntil([](const BotSight& s) { return s.IsOpen("BarrackPopup") || s.IsOpen("FortPopup"); }, 240));
    const std::string popup = t.Get<Popup>("BarrackPopup").IsOpen() ? "BarrackPopup" : "FortPopup";
    Picture building = Paint("level-building");
    EXPECT_TRUE(ShowsPanel(building, t.Find(popup)));

    // Raiders at the gate, the soldiers behind it, the storm over the base.
    ASSERT_TRUE(PlayUntil(
        [](const BotSight& s) {
            const SeenBuilding* gate = s.FindBuilding(s.mainGate);
            return s.fight && gate && gate->located && gate->hp < gate->maxHp && s.raiders.size() >= 3;
        },
        300));
    Picture fight = Paint("level-fight");
    EXPECT_TRUE(t.Find("FightingIcon").IsActiveInHierarchy());
    EXPECT_FALSE(t.Find("NextWaveButton").IsActiveInHierarchy()) << "no early wave during a fight";

    ASSERT_TRUE(PlayUntil([](const BotSight& s) { return s.IsOpen("WinPopup"); }, 200));
    Picture won = Paint("level-win");
    EXPECT_TRUE(ShowsPanel(won, t.Find("WinPopup")));

    // The hero falls: the world holds still under the defeat popup, the gold revive priced for
    // the level.
    t.Get<Button>("ContinueButton").Click();
    t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    for (int i = 0; i < 60; ++i) {
        t.Step(1, kFrame);
    }
    ASSERT_TRUE(t.Get<Popup>("YouDiePopup").IsOpen());
    EXPECT_EQ(t.engine.Time().Scale(), 0);
    Picture fallen = Paint("level-defeat");
    EXPECT_TRUE(ShowsPanel(fallen, t.Find("YouDiePopup")));
    EXPECT_EQ(t.Get<Button>("ReviveButton").Label(), "Revive 10");
}

}  // namespace
}  // namespace th
