// The tutorial's chain of quests through a whole play-through: hints opening after their
// delays, goals watched a second after a hint opens, the jump to the wave quest at wave 1.

#include "game/ui/TutorModule.h"

#include <gtest/gtest.h>

#include "game/flow/FlowFixtures.h"

namespace th {
namespace {

// Three hints; quest delays of 1, 2, 0.5 and 3 seconds (quest 3 has a delay and no hint).
constexpr const char* kHints = R"(,
    {"id": "hints", "name": "Hints", "components": [{"type": "Canvas"}], "children": [
      {"id": "hint0", "name": "Hint0", "active": false, "components": [{"type": "Popup"}]},
      {"id": "hint1", "name": "Hint1", "active": false, "components": [{"type": "Popup"}]},
      {"id": "hint2", "name": "Hint2", "active": false, "components": [{"type": "Popup"}]}]})";

std::string TutorSettings(const std::string& buildings) {
    return R"(, "_buildings": )" + buildings +
           R"(, "_questsPopups": ["@hint0/Popup", "@hint1/Popup", "@hint2/Popup"],
              "_startQuestDelays": [1, 2, 0.5, 3])";
}

class TutorWorld : public FlowWorld {
public:
    explicit TutorWorld(const std::string& buildings = "[]")
        : FlowWorld(FlowScene().With(kHints).Tutor(TutorSettings(buildings))) {}
    TutorModule& tutor() { return t.Get<TutorModule>("Tutor"); }
    Popup& hint(int n) { return popup("Hint" + std::to_string(n)); }
    bool hintShown(int n) { return t.Find("Hint" + std::to_string(n)).IsActiveSelf(); }
    int quest() { return tutor().GetCurrentQuestNumber(); }
};

// Frames of 1/64 s: a second is 64 frames, counted from the GameStart between frames.
TEST(TutorModule, WoodGatheredBeforeTheHintStillShowsItAndItClosesASecondAfterOpening) {
    TutorWorld w;
    w.Start();
    EXPECT_TRUE(w.t.Find("Tutor").IsActiveSelf()) << "the game start switches the tutorial on";
    w.controller().AddWood(10);
    w.Step(63);
    EXPECT_FALSE(w.hint(0).IsOpen());
    w.Step();
    EXPECT_TRUE(w.hint(0).IsOpen()) << "after its delay, goal met or not";
    w.Step(64);
    EXPECT_TRUE(w.hint(0).IsOpen()) << "the goal is watched from a second after the hint opened";
    w.Step();
    EXPECT_FALSE(w.hint(0).IsOpen());
    EXPECT_EQ(w.quest(), 1);
}

TEST(TutorModule, TheFirstWaveSwitchesTheOpenHintOffAtOnceAndShowsTheWaveHintAfterItsDelay) {
    TutorWorld w;
    w.Start();
    w.controller().AddWood(10);
    w.StepSeconds(2.1f);
    ASSERT_EQ(w.quest(), 1);
    w.StepSeconds(2);
    ASSERT_TRUE(w.hint(1).IsOpen());

    w.controller().WaveStart();
    EXPECT_EQ(w.quest(), 2);
    EXPECT_FALSE(w.hintShown(1)) << "switched off at once";
    EXPECT_TRUE(w.hint(1).IsOpen()) << "switched off, not closed";
    w.Step(31);
    EXPECT_FALSE(w.hintShown(2));
    w.Step();
    EXPECT_TRUE(w.hint(2).IsOpen()) << "half a second later";
    EXPECT_TRUE(w.hintShown(2));
}

TEST(TutorModule, StartingTheQuestAlreadyShownAndWatchedChangesNothing) {
    TutorWorld w;
    w.Start();
    w.tutor().StartTutor(2);
    w.StepSeconds(1.6f);
    ASSERT_TRUE(w.hint(2).IsOpen());
    w.tutor().StartTutor(2);
    EXPECT_TRUE(w.hintShown(2)) << "not switched off again";
    w.StepSeconds(5);
    EXPECT_TRUE(w.hintShown(2));
    EXPECT_EQ(w.quest(), 2);
}

TEST(TutorModule, TheBuildingQuestEndsOnlyWithAListedBuildingAboveLevelZero) {
    struct Case {
        const char* buildings;
        int questAfterwards;
    };
    // The flow scene's barrack stands at level 1 from the start.
    const Case cases[] = {{"[]", 1}, {R"(["@barrack/Building"])", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildings);
        TutorWorld w(c.buildings);
        w.Start();
        w.controller().AddWood(10);
        w.StepSeconds(10);
        EXPECT_EQ(w.quest(), c.questAfterwards);
        EXPECT_EQ(w.hint(1).IsOpen(), c.questAfterwards == 1);
    }
}

TEST(TutorModule, WinningTheFirstWaveClosesTheWaveHintAndEndsTheChain) {
    TutorWorld w;
    w.Start();
    w.WinWave();  // the jump to quest 2 at the launch
    w.StepSeconds(1.6f);
    EXPECT_FALSE(w.hint(2).IsOpen()) << "closed once watched: the first wave is won";
    EXPECT_EQ(w.quest(), 3);
    w.StepSeconds(5);
    EXPECT_EQ(w.quest(), 3) << "quest 3 has no goal";
    for (int n = 0; n < 3; ++n) {
        EXPECT_FALSE(w.hint(n).IsOpen()) << n;
    }
}

}  // namespace
}  // namespace th
