/*
 * Drives popups through opening and closing in frames of fixed length and checks the open state,
 * the panel's active flag and the log. The three can differ: a popup counts as closed at once,
 * while its panel stays on until a delay in game time has run out. Most cases build a small scene
 * from JSON text, act between frames, then step up to the frame where a change is due and one past
 * it. The last two tests cover the wave banner, which closes itself, and the controller that opens
 * and closes a set of popups.
 */
#include "game/ui/Popup.h"

#include <gtest/gtest.h>

#include "game/ui/StartWavePopup.h"
#include "game/ui/UIController.h"
#include "platform/presentation/Animator.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A power of two, so sums of frames are exact in floating point: 16 frames are 0.25 s and 128 are
// 2 s. The tests that expect a change on one particular frame rely on this.
constexpr float kFrame = 1.0f / 64;

// One panel with two animated parts, shown and hidden after a quarter of a second.
constexpr const char* kPanel = R"({"objects": [
    {"id": "panel", "name": "Panel", "components": [
      {"type": "Popup", "closeDelay": 0.25, "animators": ["@frame/Animator", "@title/Animator"]}],
     "children": [{"id": "frame", "name": "Frame", "components": [{"type": "Animator", "rig": "none"}]},
                  {"id": "title", "name": "Title", "components": [{"type": "Animator", "rig": "none"}]}]}]})";

// The panel loads active, so shown() is true before the first opening; a test must read IsOpen()
// to learn whether the popup is open.
class PanelWorld {
public:
    PanelWorld() {
        t.Load(kPanel);
        t.Step(1, kFrame);
    }
    Popup& popup() { return t.Get<Popup>("Panel"); }
    bool shown() { return t.Find("Panel").IsActiveSelf(); }
    // Returns the flag of Frame's animator and fails the test if Title's differs, so a caller
    // checks both with one call.
    bool animatorsOpen() {
        const bool frame = t.Get<Animator>("Frame").GetBool("IsOpen");
        EXPECT_EQ(t.Get<Animator>("Title").GetBool("IsOpen"), frame) << "the animators disagree";
        return frame;
    }
    TestEngine t;
};

TEST(Popup, ClosingThenOpeningWithinTheDelayKeepsThePanelOn) {
    PanelWorld w;
    w.popup().OpenPopup();
    w.popup().ClosePopup();
    EXPECT_FALSE(w.popup().IsOpen());
    EXPECT_FALSE(w.animatorsOpen());
    // 8 frames are 0.125 s, half of the 0.25 s delay, so the hiding is still pending when the
    // popup opens again.
    w.t.Step(8, kFrame);
    w.popup().OpenPopup();
    EXPECT_TRUE(w.animatorsOpen());
    // A full second, four times the delay: a pending hide that outlived the reopening would have
    // switched the panel off by now.
    w.t.Step(64, kFrame);
    EXPECT_TRUE(w.shown());
    EXPECT_TRUE(w.popup().IsOpen());
    const auto& lines = w.t.Log().Lines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Panel: Open", "Panel: Close", "Panel: Open"}));
}

TEST(Popup, AClosedPanelGoesOffAfterItsDelayOfGameTime) {
    PanelWorld w;
    w.popup().OpenPopup();
    w.t.SetTimeScale(0);
    w.popup().ClosePopup();
    EXPECT_FALSE(w.popup().IsOpen()) << "at once";
    // 100 frames would be over 1.5 s at normal speed, but at scale 0 no game time passes and the
    // delay does not advance.
    w.t.Step(100, kFrame);
    EXPECT_TRUE(w.shown()) << "paused, the panel stays";
    w.t.SetTimeScale(1);
    // 15 frames are about 0.234 s, just short of 0.25 s; the next one reaches it exactly.
    w.t.Step(15, kFrame);
    EXPECT_TRUE(w.shown());
    w.t.Step(1, kFrame);
    EXPECT_FALSE(w.shown()) << "16 frames: a quarter of a second";
}

TEST(Popup, OpeningAnOpenPopupOrClosingAClosedOneDoesNothing) {
    PanelWorld w;
    w.popup().ClosePopup();
    w.t.Step(30, kFrame);
    EXPECT_TRUE(w.shown()) << "closing a closed popup does not hide its panel";
    w.popup().OpenPopup();
    // The flag is cleared by hand as a marker: a second opening that did any work would set it to
    // true again.
    w.t.Get<Animator>("Frame").SetBool("IsOpen", false);
    w.popup().OpenPopup();
    EXPECT_FALSE(w.t.Get<Animator>("Frame").GetBool("IsOpen"));
    EXPECT_EQ(w.t.Log().Count("Panel: Open"), 1u);
    EXPECT_EQ(w.t.Log().Count("Panel: Close"), 0u);
}

TEST(Popup, APanelWithoutAnimatorsOnlyShowsAndHides) {
    TestEngine t;
    // The object starts inactive, so the opening itself has to switch it on.
    t.Load(R"({"objects": [{"name": "Plain", "active": false, "components": [{"type": "Popup"}]}]})");
    Popup& popup = t.Get<Popup>("Plain");
    popup.OpenPopup();
    EXPECT_TRUE(t.Find("Plain").IsActiveSelf());
    popup.ClosePopup();
    t.Step(1, kFrame);
    EXPECT_FALSE(t.Find("Plain").IsActiveSelf()) << "a delay of 0 ends on the next frame";
}

TEST(StartWavePopup, TheBannerClosesOnTheFirstFramePastItsDelay) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Banner", "active": false,
        "components": [{"type": "Popup", "closeDelay": 0.5}, {"type": "StartWavePopup", "_closeDelay": 2}]}]})");
    Popup& banner = t.Get<Popup>("Banner");
    // Frames that pass while the banner is off must not count towards its 2 seconds, or it would
    // close early below.
    t.Step(5, kFrame);
    banner.OpenPopup();
    t.Step(128, kFrame);
    EXPECT_TRUE(banner.IsOpen()) << "exactly 2 seconds is not past the delay";
    t.Step(1, kFrame);
    EXPECT_FALSE(banner.IsOpen());
    // Reset when it closed: a second showing waits its full delay again.
    banner.OpenPopup();
    // The banner reopens within the popup's own 0.5 s hide delay, so its object has stayed on
    // throughout. The fresh wait therefore cannot come from the object being switched on again.
    t.Step(128, kFrame);
    EXPECT_TRUE(banner.IsOpen());
    t.Step(1, kFrame);
    EXPECT_FALSE(banner.IsOpen());
}

TEST(UIController, CloseAllLeavesTheArmyDefeatPopupAndTheBannerAsTheyAre) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"id": "start", "name": "Start", "components": [{"type": "Popup"}]},
        {"id": "win", "name": "Win", "components": [{"type": "Popup"}]},
        {"id": "die", "name": "YouDie", "components": [{"type": "Popup"}]},
        {"id": "army", "name": "ArmyDie", "components": [{"type": "Popup"}]},
        {"id": "banner", "name": "Banner", "components": [{"type": "Popup"}]},
        {"id": "overlay", "name": "Overlay"},
        {"name": "UI", "components": [{"type": "UIController", "startPopup": "@start/Popup", "winPopup": "@win/Popup",
          "youDiePopup": "@die/Popup", "armyDiePopup": "@army/Popup", "startWavePopup": "@banner/Popup",
          "overlay": "@overlay"}]}]})");
    UIController& ui = t.Get<UIController>("UI");
    // Everything is opened first, so each closed popup below is the work of CloseAll, and the two
    // left open show what it passes over.
    ui.OpenStartPopup();
    ui.OpenWinPopup();
    ui.OpenYouDiePopup();
    ui.OpenArmyDiePopup();
    ui.StartWavePopup();
    ui.ViewGameOverlay();
    ui.CloseAll();
    for (const char* name : {"Start", "Win", "YouDie"}) {
        EXPECT_FALSE(t.Get<Popup>(name).IsOpen()) << name;
    }
    EXPECT_TRUE(t.Get<Popup>("ArmyDie").IsOpen());
    EXPECT_TRUE(t.Get<Popup>("Banner").IsOpen());
    EXPECT_FALSE(t.Find("Overlay").IsActiveSelf());
    const auto& lines = t.Log().Lines();
    // The exact tail of the log also fixes the closing order and shows that neither ArmyDie nor
    // Banner logged a close after it began.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"Start: Close", "Win: Close", "YouDie: Close"}));
}

}  // namespace
}  // namespace th
