// The shipped level in a real window, played by the autoplay bot on a fixed step: the start
// popup, a building's popup as the bot walks into its zone, a fight at the gate, the won wave and the
// hero's defeat. Each frame is read back and checked where it matters; with TH_TEST_PICTURES
// set to a folder (docs/ for the README) they are saved there as level-*.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/PngFile.h"
#include "app/desktop/ScreenPicture.h"
#include "app/desktop/WindowFixture.h"
#include "app/desktop/WindowPainter.h"
#include "app/headless/AutoplayBot.h"
#include "app/headless/BotSight.h"
#include "game/combat/PlayerController.h"
#include "game/ui/Popup.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60;

class LevelScreensTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        painter = std::make_unique<WindowPainter>();
        std::string error;
        ASSERT_TRUE(painter->Init(error)) << error;
        t.engine.Screen().width = 540;
        t.engine.Screen().height = 960;
        ASSERT_TRUE(t.engine.LoadScene(TH_SOURCE_DIR "/assets/scenes/level.scene.json", error)) << error;
    }
    void TearDown() override {
        painter.reset();
        WindowFixture::TearDown();
    }

    // The bot plays until `moment` holds (looked at every frame) or `seconds` of run time have
    // passed; a second more with nobody at the controls follows, painted every third frame, so
    // particles and transitions have run as in the window.
    bool PlayUntil(const std::function<bool(const BotSight&)>& moment, float seconds) {
        std::vector<bool> painted;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (moment(LookAround(t.engine))) {
                t.Input().SetKeyAxes({});
                for (int i = 0; i < 60; ++i) {
                    Step(true);
                }
                return true;
            }
            Step(false);
        }
        return false;
    }
    // One frame: played by the bot, or left alone and painted.
    void Step(bool paint) {
        if (!paint) {
            bot.Play(t.engine);
        }
        t.Step(1, kFrame);
        if (paint) {
            painter->Paint(t.engine, *ui, kFrame * t.engine.Time().Scale(), 540, 960);
        }
    }
    Picture Paint(const std::string& saveAs) {
        EXPECT_TRUE(painter->Paint(t.engine, *ui, 0, 540, 960));
        Picture picture{540, 960, {}};
        EXPECT_TRUE(painter->Target().ReadFinished(picture.rgba));
        if (const char* folder = std::getenv("TH_TEST_PICTURES")) {
            std::string error;
            EXPECT_TRUE(WritePng(std::string(folder) + "/" + saveAs + ".png", 540, 960, picture.rgba, error))
                << error;
        }
        return picture;
    }

    TestEngine t;
    AutoplayBot bot;
    std::unique_ptr<WindowPainter> painter;
};

bool IsOpen(std::string_view popup, const BotSight& sight) {
    return sight.IsOpen(popup);
}

TEST_F(LevelScreensTest, TheLevelPlayedByTheBotFromTheStartPopupToTheHerosDefeat) {
    // Before the bot presses Play: once the fade has cleared, the popup over the dimmed base.
    for (int i = 0; i < 84; ++i) {
        t.Step(1, kFrame);
    }
    Picture start = Paint("level-start");
    EXPECT_TRUE(ShowsPanel(start, t.Find("StartPopup")));
    const Rgb grass = start.At({270, 800});
    EXPECT_TRUE(grass.g > grass.r && grass.g > grass.b)
        << "the clearing's grass below the popup " << Shown(grass);

    // Walking into a standing building opens its popup.
    ASSERT_TRUE(PlayUntil(
        [](const BotSight& s) { return IsOpen("BarrackPopup", s) || IsOpen("FortPopup", s); }, 240));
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

    ASSERT_TRUE(PlayUntil([](const BotSight& s) { return IsOpen("WinPopup", s); }, 200));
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
