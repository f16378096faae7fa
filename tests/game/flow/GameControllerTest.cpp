/*
 * Plays levels through FlowWorld and checks the controller by its getters and by what it leaves in
 * popups, recorded analytics, haptic pulses, stored values and the log. A play-through goes from
 * the first frame to GameStart, then a countdown or a direct WaveStart, then a won wave or a loss
 * that reloads the scene. Frames last exactly 1/64 s, so 64 of them make one second and timers can
 * be compared for equality. A reload replaces the controller, so tests fetch it again through
 * FlowWorld; the recorders belong to the engine and outlive the reload, which is why tests clear
 * them before counting.
 */
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/base/Building.h"
#include "game/combat/AllyController.h"
#include "game/combat/PlayerController.h"
#include "game/flow/FlowFixtures.h"
#include "game/services/StatModule.h"
#include "game/ui/UIController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/ui/Image.h"

namespace th {
namespace {

using Event = RecordingAnalytics::Event;

// One row: the scene's own wave time, how many waves are won first, and the countdown expected
// then. With 60 s the countdown falls to 57 after one win, 51 after three and 30 after ten. After
// one win 120 is cut to 90 and 20 is raised to 30, while with no win both stay as they are.
struct CountdownCase {
    float nextWaveTime;
    int wavesWon;
    float countdown;
};

TEST(GameController, TheFirstCountdownIsTheScenesOwnAndLaterOnesAreClampedTo30To90) {
    const CountdownCase cases[] = {
        {120, 0, 120}, {120, 1, 90}, {20, 0, 20}, {20, 1, 30}, {60, 1, 57}, {60, 3, 51}, {60, 10, 30},
    };
    for (const CountdownCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.nextWaveTime << " s, " << row.wavesWon << " waves won");
        FlowWorld w(FlowScene().WaveTime(row.nextWaveTime));
        w.Start();
        for (int i = 0; i < row.wavesWon; ++i) {
            w.WinWave();
        }
        EXPECT_FALSE(w.controller().IsFight());
        EXPECT_EQ(w.controller().GetWaveNumber(), row.wavesWon + 1);
        // Exact equality works because the timer is read before any frame has counted it down:
        // right after GameStart, or right after the frame that ended the wave.
        EXPECT_EQ(w.controller().GetNextWaveTimer(), row.countdown);
        // The maximum stays at the scene's value whatever the clamp does, so the timer can stand
        // above it: 30 against 20 in the fourth row.
        EXPECT_EQ(w.controller().GetNextWaveMaxTimer(), row.nextWaveTime);
    }
}

TEST(GameController, TheCountdownRunsOnlyAfterStartAndWhileTimeRunsAndLaunchesBelowZero) {
    FlowWorld w(FlowScene().WaveTime(1));
    w.Step(10);
    EXPECT_EQ(w.controller().GetNextWaveTimer(), 1) << "before the start";
    w.controller().GameStart();
    w.t.SetTimeScale(0);
    w.Step(10);
    EXPECT_EQ(w.controller().GetNextWaveTimer(), 1) << "at time scale 0";
    w.t.SetTimeScale(1);
    // 64 frames of 1/64 s take the 1 s countdown to exactly 0. The 65th takes it below, and only
    // that one launches.
    w.Step(64);
    EXPECT_EQ(w.controller().GetNextWaveTimer(), 0) << "exactly 0";
    EXPECT_FALSE(w.controller().IsFight()) << "exactly 0 does not launch";
    w.Step();
    EXPECT_TRUE(w.controller().IsFight()) << "the next, negative value does";
    EXPECT_EQ(w.controller().GetNextWaveTimer(), 0) << "0 during the fight";
}

// Steps one frame and tells whether the rig covered its smoothing fraction of the way to `target`.
testing::AssertionResult RigHeadsFor(FlowWorld& w, const std::string& target) {
    // Both places are read before the step, since the rig moves from where it stood. The call
    // itself uses up a frame, which callers must include in their count.
    const Vec3 from = w.t.Find("CameraRig").Transform().Position();
    const Vec3 goal = w.t.Find(target).Transform().Position();
    w.Step();
    // The rig's speed of 2 times 1/64 s is 1/32 of the remaining way per frame: with 25 units to
    // go it moves about 0.78.
    const Vec3 expected = from + (goal - from) * (2 * kFlowFrame);
    const Vec3 at = w.t.Find("CameraRig").Transform().Position();
    if ((at - expected).Length() < 1e-4f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the rig does not head for " << target;
}

// Frames counted from the WaveStart call, between frames: each later step of the launch runs
// after its second of game time has gathered, at the end of frames 64, 128, 192 and 256.
TEST(GameController, TheWaveLaunchTakesItsStepsOneSecondApart) {
    FlowWorld w;
    w.Start();
    w.Step(300);  // the rig settles on the hero
    // Drops the pulses made so far, so that the list compared below holds just the launch's own.
    w.t.Haptics().Clear();
    w.controller().WaveStart();
    EXPECT_TRUE(w.controller().IsFight());
    EXPECT_EQ(w.t.Haptics().Pulses(), std::vector{HapticPulse::Warning});
    EXPECT_TRUE(w.popup("WaveBanner").IsOpen());
    EXPECT_TRUE(RigHeadsFor(w, "Cave"));  // frame 1

    w.Step(62);
    EXPECT_TRUE(w.raiders()->empty());
    EXPECT_TRUE(w.controller().IsFight()) << "an empty wave is not a won wave";
    EXPECT_FALSE(w.controller().GetEnemyTargets());
    // Raiders, soldiers and the target lists appear together in this frame; one frame earlier
    // there were no raiders and no enemy targets.
    w.Step();  // 64
    EXPECT_EQ(w.raiders()->size(), 4u);
    EXPECT_EQ(w.soldiers()->size(), 2u);
    EXPECT_TRUE(w.controller().GetEnemyTargets());

    w.Step(63);
    EXPECT_TRUE(RigHeadsFor(w, "Cave"));     // 128
    // The camera's new goal is set at the end of frame 128, after the rig has moved, so the turn
    // shows one frame later. The same holds for 256 and 257.
    EXPECT_TRUE(RigHeadsFor(w, "Barrack"));  // 129

    // With the main gate standing, soldiers hold their post once they have been given it.
    const Vec3 post = w.t.Find("Post").Transform().Position();
    auto soldierGoal = [&] { return w.t.Find("Soldier").GetComponent<NavAgent>()->Destination(); };
    w.Step(63);  // 192
    // Frame 192 gives the order, but the soldier's agent takes the post as its destination only in
    // the next frame.
    EXPECT_GT((soldierGoal() - post).Length(), 1.0f);
    w.Step();  // 193
    EXPECT_LT((soldierGoal() - post).Length(), 0.1f);

    w.Step(62);
    EXPECT_TRUE(RigHeadsFor(w, "Barrack"));  // 256
    EXPECT_TRUE(RigHeadsFor(w, "Hero"));     // 257
}

// The fort level chooses the main gate from the fort's list of two: level 1 the first, level 2 the
// second, and level 5, past the end, still the last. Level 0 has none.
struct TargetCase {
    int fortLevel;
    const char* mainGate;  // empty: none
};

TEST(GameController, RaidersGoForTheMainGateSoldiersBuildingsAndHeroSoldiersForTheRaiders) {
    const TargetCase cases[] = {{0, ""}, {1, "Gate1"}, {2, "Gate2"}, {5, "Gate2"}};
    for (const TargetCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "fort level " << row.fortLevel);
        FlowWorld w(FlowScene().FortLevel(row.fortLevel));
        w.Start();
        w.controller().WaveStart();
        w.StepSeconds(1);

        // Order counts, as the vectors are compared element by element: gate, soldiers, the three
        // buildings, hero last. Storing base pointers on both sides makes the addresses
        // comparable.
        std::vector<const IDamageTaker*> expected;
        if (*row.mainGate) {
            expected.push_back(w.t.Find(row.mainGate).GetComponent<Building>());
        }
        for (const Ref<AllyController>& soldier : *w.soldiers()) {
            expected.push_back(soldier.Get());
        }
        for (const char* name : {"Barrack", "Fort", "Shop"}) {
            expected.push_back(w.t.Find(name).GetComponent<Building>());
        }
        expected.push_back(w.t.Find("Hero").GetComponent<PlayerController>());
        std::vector<const IDamageTaker*> enemyTargets;
        for (const Ref<IDamageTaker>& target : *w.controller().GetEnemyTargets()) {
            enemyTargets.push_back(target.Get());
        }
        EXPECT_EQ(enemyTargets, expected);

        std::vector<const IDamageTaker*> raiders, allyTargets;
        for (const Ref<EnemyController>& raider : *w.raiders()) {
            raiders.push_back(raider.Get());
        }
        for (const Ref<IDamageTaker>& target : *w.controller().GetAllyTargets()) {
            allyTargets.push_back(target.Get());
        }
        EXPECT_EQ(allyTargets, raiders);
    }
}

TEST(GameController, StartingTwiceStartsOnce) {
    FlowWorld w;
    w.Step();
    EXPECT_TRUE(w.popup("StartPopup").IsOpen());
    w.controller().GameStart();
    EXPECT_TRUE(w.t.Find("Overlay").IsActiveSelf());
    EXPECT_TRUE(w.t.Find("Tutor").IsActiveSelf());
    // Switched off by hand, so that a second start running the opening steps again would show by
    // switching it back on.
    w.t.Find("Tutor").SetActive(false);
    w.controller().GameStart();
    EXPECT_EQ(w.t.Log().Count("Start Game"), 1u);
    EXPECT_EQ(w.t.Analytics().Events(), (std::vector<Event>{{ProgressionStatus::Start, "Level_1", ""}}));
    EXPECT_FALSE(w.t.Find("Tutor").IsActiveSelf()) << "the tutorial was started again";
}

struct LossCase {
    const char* how;
    bool started;
    int calls;
    int failEvents;
};

TEST(GameController, ALossSendsOneFailEventWithTheCurrentWave) {
    const LossCase cases[] = {
        {"GameLose", true, 1, 1},    {"GameLose", true, 2, 1},    {"GameLose", false, 1, 0},
        {"GameRestart", true, 1, 1}, {"GameRestart", true, 2, 1},
    };
    for (const LossCase& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << row.how << " x" << row.calls << (row.started ? "" : " before the start"));
        FlowWorld w;
        w.Step();
        if (row.started) {
            w.controller().GameStart();
            w.WinWave();
        }
        // Removes the start and the won wave's events, because the loop below expects each one
        // left to be a failure.
        w.t.Analytics().Clear();
        for (int i = 0; i < row.calls; ++i) {
            // The text is wrapped in std::string because comparing two char pointers would compare
            // addresses.
            std::string(row.how) == "GameLose" ? w.controller().GameLose() : w.controller().GameRestart();
        }
        int fails = 0;
        for (const Event& event : w.t.Analytics().Events()) {
            EXPECT_EQ(event.status, ProgressionStatus::Fail);
            // One wave has been won in the started rows, so the current wave is the second. The
            // row before the start has no events and never gets here.
            EXPECT_EQ(event.progression1, "Level_2");
            ++fails;
        }
        EXPECT_EQ(fails, row.failEvents);
    }
}

TEST(GameController, ARestartFadesForOneSecondOfRealTimeThenReloadsKeepingTheStoredProgress) {
    FlowWorld w(FlowScene(), {{"Money", 10}});
    w.Start();
    w.WinWave();
    w.controller().AddWood(5);
    w.controller().AddMoney(7);
    StatModule* stats = StatModule::Instance();
    const GameController* before = &w.controller();
    ASSERT_EQ(w.controller().GetWaveNumber(), 2);

    // With game time stopped, the reload can come only if the fade counts real time.
    w.t.SetTimeScale(0);  // as the hero-defeat popup holds it
    w.controller().GameRestart();
    const Image& fade = w.t.Get<Image>("Fade");
    // The second is counted from the frame before the call; the reload comes one frame after it
    // is full, at the end of the 64th frame.
    w.Step(63);
    EXPECT_EQ(GameController::instance, before) << "reloaded before a second had passed";
    EXPECT_GT(fade.ImageColor().a, 0.9f);
    w.Step();

    GameController& after = w.controller();
    EXPECT_NE(&after, before);
    EXPECT_EQ(w.t.engine.Time().Scale(), 1);
    EXPECT_EQ(after.GetWaveNumber(), 1);
    EXPECT_EQ(after.GetWoodCount(), 0);
    EXPECT_EQ(after.GetLevelMoney(), 0);
    // The stored 10 plus the 7 added: gold carries over, while wood, level money and the wave
    // number start afresh.
    EXPECT_EQ(after.GetTotalMoney(), 17);
    EXPECT_EQ(w.t.Prefs().Saved().at("Level"), 2);
    EXPECT_EQ(StatModule::Instance(), stats) << "the analytics module survives";
    w.Step();
    EXPECT_FALSE(after.IsGameStart());
    EXPECT_TRUE(w.popup("StartPopup").IsOpen());
    EXPECT_LT(w.t.Get<Image>("Fade").ImageColor().a, 1.0f) << "the new scene clears its fade";
}

// The restart button stays on screen through the fade: a second press, or a loss reported
// meanwhile, neither reports the loss again nor restarts again.
TEST(GameController, APressDuringTheFadeCountsForNothingUntilTheLevelIsBack) {
    FlowWorld w;
    w.Start();
    w.t.Analytics().Clear();
    w.controller().GameRestart();
    w.Step(30);
    w.controller().GameRestart();
    w.controller().GameLose();
    const GameController* fading = &w.controller();
    // 30 and 34 make 64 frames from the first press. Had the second press begun the second again,
    // the reload would wait until frame 94.
    w.Step(34);
    const GameController* reloaded = &w.controller();
    EXPECT_NE(reloaded, fading) << "the first press reloads after its second";
    // Long enough for a further reload to show, had one of the later calls queued it.
    w.Step(120);
    EXPECT_EQ(&w.controller(), reloaded) << "and only once";
    EXPECT_EQ(w.t.Analytics().Events().size(), 1u);

    w.controller().GameStart();
    w.t.Analytics().Clear();
    w.controller().GameRestart();
    EXPECT_EQ(w.t.Analytics().Events().size(), 1u) << "the new play-through's restart counts again";
}

TEST(GameController, TheDefeatPopupOpensWhileTheHeroIsDeadAndTimeRuns) {
    FlowWorld w;
    w.Start();
    w.Step();
    w.t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    w.t.SetTimeScale(0);
    w.Step();
    EXPECT_FALSE(w.popup("YouDiePopup").IsOpen()) << "at time scale 0";
    w.t.SetTimeScale(1);
    w.Step();
    EXPECT_TRUE(w.popup("YouDiePopup").IsOpen());
    EXPECT_FALSE(w.controller().IsFight());
}

// The same fault without any interface: the controller skips what the scene does not have.
TEST(GameController, ASceneWithoutInterfaceOrAnalyticsPlaysOn) {
    FlowWorld w(FlowScene().WaveTime(1).WithoutUi().WithoutStats());
    w.Start();
    // 1.1 s is just over 70 frames, enough for the launch in the 65th.
    w.StepSeconds(1.1f);
    EXPECT_TRUE(w.controller().IsFight());
    w.t.Get<PlayerController>("Hero").TakeDamage(1e6f);
    w.Step();
    w.controller().GameLose();
    w.StepSeconds(1.1f);
    // The loss reloads the level by itself, even with no fade to show, and the new controller
    // waits for its start.
    EXPECT_FALSE(w.controller().IsFight()) << "reloaded";
    EXPECT_TRUE(w.t.Analytics().Events().empty());
}

TEST(GameController, ResourcesAreCountedWithALightPulseEachAndGoldIsStoredAtOnce) {
    FlowWorld w(FlowScene(), {{"Money", 3}});
    GameController& c = w.controller();
    // No frame has run yet, so the stored gold was read while the scene loaded.
    EXPECT_EQ(c.GetTotalMoney(), 3) << "copied at creation";
    w.t.Haptics().Clear();
    c.AddWood(4);
    c.SpendWood(6);
    c.AddMoney(-1);
    EXPECT_EQ(c.GetWoodCount(), -2) << "nothing is bounded here";
    EXPECT_EQ(c.GetLevelMoney(), -1);
    EXPECT_EQ(c.GetTotalMoney(), 2);
    EXPECT_EQ(w.t.Prefs().Saved().at("Money"), 2);
    EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Light), 3u);
}

TEST(GameController, AWonWaveRaisesTheStoredLevelAndClearsBothArmies) {
    FlowWorld w;
    w.Start();
    for (int wave = 1; wave <= 3; ++wave) {
        w.t.Haptics().Clear();
        w.t.Analytics().Clear();
        w.WinWave();
        EXPECT_EQ(w.t.Haptics().Count(HapticPulse::Success), 1u);
        ASSERT_EQ(w.t.Analytics().Events().size(), 1u);
        EXPECT_EQ(w.t.Analytics().Events()[0].status, ProgressionStatus::Complete);
        EXPECT_EQ(w.t.Analytics().Events()[0].progression1, "Level_" + std::to_string(wave));
        EXPECT_TRUE(w.raiders()->empty());
        EXPECT_TRUE(w.soldiers()->empty());
        EXPECT_TRUE(w.popup("WinPopup").IsOpen());
        // Closed so that the next pass cannot take this wave's popup for its own.
        w.t.Get<UIController>("UI").CloseWinPopup();
    }
    EXPECT_EQ(w.t.Prefs().Saved().at("Level"), 4) << "three waves from an empty store";
}

TEST(GameController, ResurrectingBeforeAnyWaveOnlyPulses) {
    FlowWorld w;
    w.Start();
    w.t.Haptics().Clear();
    w.controller().ResurrectAllAllyes();
    // The whole list is compared, so a pulse of another kind would fail here too.
    EXPECT_EQ(w.t.Haptics().Pulses(), std::vector{HapticPulse::Heavy});
}

}  // namespace
}  // namespace th
