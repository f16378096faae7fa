// The heads-up display over a whole play-through: wave number and countdown, the countdown and
// approach bars, the waiting and fighting icons, wood and gold.

#include <gtest/gtest.h>

#include "game/flow/FlowFixtures.h"
#include "game/ui/WaveCounter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {
namespace {

// The overlay's displays, their widgets on the flow scene's canvas.
constexpr const char* kHud = R"(,
    {"id": "hud", "name": "Hud", "components": [
      {"type": "WaveCounter", "_waitIcon": "@waitIcon", "_fightIcon": "@fightIcon", "_slider": "@timerBar/Slider",
       "_timerText": "@timer/Text", "_waveNumberText": "@wave/Text"},
      {"type": "EnemyCaveProgressBar", "_slider": "@approach/Slider"},
      {"type": "WoodCounter", "textField": "@wood/Text"},
      {"type": "MoneyViewer", "isTotal": true, "textField": "@gold/Text"},
      {"type": "MoneyViewer", "isTotal": false, "textField": "@earned/Text"}],
     "children": [
      {"id": "waitIcon", "name": "WaitIcon", "components": [{"type": "Image"}]},
      {"id": "fightIcon", "name": "FightIcon", "components": [{"type": "Image"}]},
      {"id": "timerBar", "name": "TimerBar", "components": [{"type": "Slider"}]},
      {"id": "approach", "name": "Approach", "components": [{"type": "Slider"}]},
      {"id": "timer", "name": "Timer", "components": [{"type": "Text"}]},
      {"id": "wave", "name": "WaveNumber", "components": [{"type": "Text"}]},
      {"id": "wood", "name": "Wood", "components": [{"type": "Text"}]},
      {"id": "gold", "name": "Gold", "components": [{"type": "Text"}]},
      {"id": "earned", "name": "Earned", "components": [{"type": "Text"}]}]})";

class HudWorld : public FlowWorld {
public:
    explicit HudWorld(FlowScene scene = FlowScene(), const std::map<std::string, int>& stored = {})
        : FlowWorld(scene.With(kHud), stored) {}
    std::string text(const std::string& name) { return t.Get<Text>(name).Value(); }
    Slider& slider(const std::string& name) { return t.Get<Slider>(name); }
    bool shown(const std::string& name) { return t.Find(name).IsActiveSelf(); }
};

TEST(WaveCounter, TheCountdownIsRoundedToWholeSecondsBeforeItIsSplit) {
    struct Case {
        float seconds;
        const char* label;
    };
    const Case cases[] = {
        {59.5f, "01:00"}, {59.7f, "01:00"}, {60, "01:00"}, {59.4f, "00:59"}, {75.2f, "01:15"},
        {9.6f, "00:10"},  {125, "02:05"},   {0, "00:00"},  {0.4f, "00:00"},  {3600, "60:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The first countdown is the scene's own, so the label shows it before the start.
        HudWorld w(FlowScene().WaveTime(c.seconds));
        w.Step();
        EXPECT_EQ(w.text("Timer"), c.label);
        EXPECT_EQ(WaveCounter::FormatCountdown(c.seconds), c.label);
    }
}

TEST(WaveCounter, TheBarsFollowTheCountdownAndStandStillAtTheEndsDuringAFight) {
    HudWorld w(FlowScene().WaveTime(60));
    w.Start();
    // The displays come before the controller in the scene: each frame they show the countdown
    // as the frame before left it.
    w.Step(15 * 64 + 1);
    EXPECT_EQ(w.text("Timer"), "00:45");
    EXPECT_EQ(w.text("WaveNumber"), "1");
    EXPECT_EQ(w.slider("TimerBar").MaxValue(), 60);
    EXPECT_FLOAT_EQ(w.slider("TimerBar").Value(), 45);
    EXPECT_FLOAT_EQ(w.slider("Approach").Value(), 15) << "the approach bar fills as the wave nears";
    EXPECT_EQ(w.slider("Approach").MaxValue(), 60);
    EXPECT_TRUE(w.shown("WaitIcon"));
    EXPECT_FALSE(w.shown("FightIcon"));

    w.controller().WaveStart();
    w.Step();
    EXPECT_EQ(w.text("Timer"), "00:00");
    EXPECT_EQ(w.slider("TimerBar").Value(), 0);
    EXPECT_EQ(w.slider("Approach").Value(), 60) << "full during the fight";
    EXPECT_FALSE(w.shown("WaitIcon"));
    EXPECT_TRUE(w.shown("FightIcon"));

    w.StepSeconds(1);
    w.Step();
    for (const Ref<EnemyController>& raider : *w.raiders()) {
        raider->TakeDamage(1e6f);
    }
    w.Step(2);  // the wave ends in the frame after its last raider falls
    EXPECT_EQ(w.text("WaveNumber"), "2");
    EXPECT_EQ(w.text("Timer"), "00:57") << "the next countdown, 60 - 3 x 1";
    EXPECT_TRUE(w.shown("WaitIcon"));
}

TEST(MoneyViewer, TheTotalCountsTheStoredGoldAndTheOtherOnlyWhatThisPlayThroughMade) {
    HudWorld w(FlowScene(), {{"Money", 100}});
    w.Start();
    w.controller().AddMoney(5);
    w.controller().AddMoney(-8);
    w.controller().AddWood(12);
    w.Step();
    EXPECT_EQ(w.text("Gold"), "97");
    EXPECT_EQ(w.text("Earned"), "-3") << "spending counts against what was earned";
    EXPECT_EQ(w.text("Wood"), "12");
}

}  // namespace
}  // namespace th
