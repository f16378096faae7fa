/*
 * Checks the progress events the statistics module reports and the play time they carry. GameStart
 * sends a start event and starts the timer, game time adds to it, and GameEnd stops it and sends a
 * finish event with the time rounded to whole seconds. The module outlives scene loads, so its
 * timer and its single analytics initialization must carry over. Recorded events are compared as
 * text, which covers both the timing and the wording.
 */
#include "game/services/StatModule.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace th {
namespace {

using Event = RecordingAnalytics::Event;

constexpr const char* kStats = R"({"objects": [{"name": "Stats", "components": [{"type": "StatModule"}]}]})";

struct RoundingCase {
    float seconds;
    const char* text;
};

TEST(StatModule, PlayTimeIsRoundedToWholeSecondsWithHalvesToEven) {
    // An exact half goes to the even neighbour: 95.5 lies between 95 and 96 and gives 96, while
    // 94.5 gives 94. The last case is the float nearest to 1e30, far beyond any 64-bit integer,
    // and must be written out in full without an exponent.
    const RoundingCase cases[] = {{95.5f, "PlayTime_96"},
                                  {94.5f, "PlayTime_94"},
                                  {2.5f, "PlayTime_2"},
                                  {3.5f, "PlayTime_4"},
                                  {95.4f, "PlayTime_95"},
                                  {0, "PlayTime_0"},
                                  {1e30f, "PlayTime_1000000015047466219876688855040"}};
    for (const RoundingCase& row : cases) {
        EXPECT_EQ(PlayTimeText(row.seconds), row.text);
    }
    EXPECT_EQ(LevelText(1), "Level_1");
    EXPECT_EQ(LevelText(-12), "Level_-12");
}

struct FinishCase {
    bool isWin;
    int level;
    int halfSeconds;  // of game time between start and finish
    Event finish;
};

TEST(StatModule, TheFinishEventCarriesTheGameTimeSinceTheStart) {
    // 191 half seconds are 95.5 s and give 96; 189 are 94.5 s and give 94. The last case starts
    // level 1 but ends level 3, so the finish must name the level passed to GameEnd.
    const FinishCase cases[] = {
        {true, 1, 191, {ProgressionStatus::Complete, "Level_1", "PlayTime_96"}},
        {true, 1, 189, {ProgressionStatus::Complete, "Level_1", "PlayTime_94"}},
        {false, 3, 10, {ProgressionStatus::Fail, "Level_3", "PlayTime_5"}},
    };
    for (const FinishCase& row : cases) {
        SCOPED_TRACE(row.finish.progression2);
        TestEngine t;
        t.Load(kStats);
        // If these 1.5 s counted, the first case would reach 97 s and report PlayTime_97.
        t.Step(3, 0.5f);  // before the start nothing counts
        StatModule::Instance()->GameStart(1);
        t.Step(row.halfSeconds, 0.5f);
        StatModule::Instance()->GameEnd(row.isWin, row.level);
        EXPECT_EQ(t.Analytics().Events(),
                  (std::vector<Event>{{ProgressionStatus::Start, "Level_1", ""}, row.finish}));
    }
}

// At 60 frames a second a play time that should end on an exact half must round from the half,
// however many frames it took: summing the frame times would lose it a few minutes in.
TEST(StatModule, APlayTimeOfExactlyAHalfRoundsToEvenAfterThousandsOfFrames) {
    struct Case {
        int frames;  // of 1/60 s
        const char* text;
    };
    // 9030 frames are 150.5 s and round down to 150, 9090 are 151.5 s and round up to 152, and
    // 216030 are an hour and a half second. A tiny error either side of the half could tip the
    // result to the other neighbour.
    for (const Case c :
         {Case{9030, "PlayTime_150"}, Case{9090, "PlayTime_152"}, Case{216030, "PlayTime_3600"}}) {
        SCOPED_TRACE(c.frames);
        TestEngine t;
        t.Load(kStats);
        StatModule::Instance()->GameStart(1);
        t.Step(c.frames);
        StatModule::Instance()->GameEnd(true, 1);
        EXPECT_EQ(t.Analytics().Events().back().progression2, c.text);
    }
}

TEST(StatModule, ThePlayTimerStopsWhileTimeIsPausedAndAfterTheFinish) {
    TestEngine t;
    t.Load(kStats);
    StatModule& stats = *StatModule::Instance();
    stats.GameStart(2);
    // 4 frames of 0.5 s make the 2 s expected in both finish events.
    t.Step(4, 0.5f);
    t.SetTimeScale(0);
    // At time scale 0 these 50 s of frames add no game time.
    t.Step(100, 0.5f);
    stats.GameEnd(false, 2);
    t.SetTimeScale(1);
    // Time runs again here, but the timer has stopped: another 5 s would make the second finish
    // report 7.
    t.Step(10, 0.5f);
    stats.GameEnd(false, 2);
    ASSERT_EQ(t.Analytics().Events().size(), 3u);
    EXPECT_EQ(t.Analytics().Events()[1].progression2, "PlayTime_2");
    EXPECT_EQ(t.Analytics().Events()[2].progression2, "PlayTime_2")
        << "a second finish reports the stopped timer";
}

TEST(StatModule, LoadingTheSceneAgainKeepsTheFirstModuleAlone) {
    TestEngine t;
    t.Load(kStats);
    StatModule* first = StatModule::Instance();
    // The id is kept as well as the pointer, because a new object could be created at the address
    // of a destroyed one.
    const ObjectId firstId = first->Object().Id();
    t.Step();
    first->GameStart(1);
    // The scene is loaded again in both ways, directly here and by a request followed by a step
    // below; each brings in another Stats object that must not remain.
    t.Load(kStats);
    t.Step();
    t.engine.RequestSceneLoad("test");
    t.Step();
    // These 2 s and the two short default steps since the start come to about 2.03 s at most,
    // which still rounds to 2.
    t.Step(4, 0.5f);
    EXPECT_EQ(StatModule::Instance(), first);
    int modules = 0;
    // Looking at the root objects is enough here, as the scene puts Stats at the top level.
    for (const SceneObject* root : t.engine.Roots()) {
        modules += root->GetComponent<StatModule>() ? 1 : 0;
    }
    EXPECT_EQ(modules, 1);
    EXPECT_EQ(t.engine.FindByName("Stats")->Id(), firstId);
    EXPECT_EQ(t.Analytics().Initializations(), 1);
    first->GameEnd(true, 1);
    EXPECT_EQ(t.Analytics().Events().back().progression2, "PlayTime_2")
        << "its timer ran on through the loads";
}

}  // namespace
}  // namespace th
