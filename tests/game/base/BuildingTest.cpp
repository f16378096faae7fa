/*
 * Runs one hut through its life: deposits build it, level-ups raise it, damage destroys it and
 * deposits renovate it. A test sets up a HutScene with the settings and wood it needs, moves the
 * hero in or out of the zone, steps frames and reads the wood, price, level and popup. Deposits
 * and zone changes need frames to take effect, while LevelUp and TakeDamage act within the call.
 * The game controller is shared state: it holds the wood that the hut takes and the fight that
 * stops its deposits.
 */
#include "game/base/Building.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BaseFixtures.h"
#include "game/combat/HP.h"
#include "game/ui/Popup.h"
#include "platform/core/FlightArc.h"
#include "platform/device/Haptics.h"
#include "platform/presentation/ParticleEffect.h"

namespace th {
namespace {

// The zone reaches 2 from the origin and the solid box only 1, so at x = 1.5 the hero is in the
// zone without standing in the building.
constexpr Vec3 kInTheZone{1.5f, 0, 0};
constexpr Vec3 kAway{0, 0, 10};

// The hut, its popup, the hero ten units away and a controller holding the wood.
struct HutScene {
    explicit HutScene(const std::string& buildingSettings = "", int wood = 0) {
        t.Load(BaseScene({Ground(), Controller(), HutPopup(), Hut(buildingSettings), Hero("[0, 0, 10]")}));
        // By the end of this frame the hut shows the model of its start level and has played its
        // build effect once, so tests count from there.
        t.Step();
        Game(t).AddWood(wood);
    }

    Building& hut() { return t.Get<Building>("Hut"); }
    Popup& popup() { return t.Get<Popup>("HutPopup"); }
    int wood() { return Game(t).GetWoodCount(); }
    // Takes a frame: the zone sees the hero at the physics step.
    void Enter() {
        PutAt(t.Find("Hero"), kInTheZone);
        t.Step();
    }
    void Leave() {
        PutAt(t.Find("Hero"), kAway);
        t.Step();
    }
    void Fight() { Game(t).WaveStart(); }
    // Takes exactly the full health, and works from level 1 on only, since an unbuilt plot takes
    // no damage.
    void KnockDown() { hut().TakeDamage(hut().GetMaxHpCount()); }

    TestEngine t;
};

TEST(Building, TenDepositsBuildALevelZeroBuildingAndTheNextLevelsCostTwentyThenThirty) {
    HutScene scene(R"("_levelUpBaseCost": 10)", 100);
    ASSERT_EQ(scene.hut().GetLevelUpWoodCount(), 10);

    scene.Enter();
    // Ten units at one every five frames take about 50 frames, under a second, so three seconds
    // leave ample room.
    ASSERT_TRUE(StepUntil(scene.t, 3, [&] { return scene.hut().GetLevel() == 1; }));
    EXPECT_EQ(scene.wood(), 90);
    EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), 20);
    EXPECT_TRUE(scene.popup().IsOpen()) << "the popup opens once the building stands";
    // A second has time for twelve more deposits, so an unchanged counter shows that they have
    // stopped.
    scene.t.StepSeconds(1);
    EXPECT_EQ(scene.wood(), 90) << "a standing building takes no more deposits";

    scene.hut().LevelUp(true);
    EXPECT_EQ(scene.wood(), 70);
    EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), 30);
    scene.hut().LevelUp(true);
    EXPECT_EQ(scene.wood(), 40);
    EXPECT_EQ(scene.hut().GetLevel(), 3);
}

// The first price is the base cost, whatever the start level; the formula holds from then on.
TEST(Building, ABuildingStartingAtLevelOneAsksTheBaseCostFirst) {
    HutScene scene(R"("_levelUpBaseCost": 10, "_startLevel": 1)");
    EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), 10);
    scene.hut().LevelUp(false);
    // The hut is at level 2 now, so the formula gives 10 x (2 + 1) = 30.
    EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), 30);
}

// B x (L + 1) x 0.5, an exact half going to the even neighbour; the deposits then stand the
// building up again at its old level, at full health, with what it switched off back on.
TEST(Building, RenovationCostsHalfTheNextPriceRoundedToEvenAndRestoresTheBuilding) {
    struct Case {
        int level;
        int renovation;
    };
    // With a base cost of 5 the halves are 5, 7.5 and 12.5. Both exact halves are needed: 7.5 goes
    // up to 8 and 12.5 down to 12, which neither rounding halves up nor cutting them off would
    // give.
    for (Case c : {Case{1, 5}, Case{2, 8}, Case{4, 12}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        HutScene scene(R"("_levelUpBaseCost": 5, "_startLevel": )" + std::to_string(c.level), 100);
        scene.KnockDown();
        ASSERT_TRUE(scene.hut().IsDestroy());
        EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), c.renovation);

        scene.Enter();
        ASSERT_TRUE(StepUntil(scene.t, 3, [&] { return !scene.hut().IsDestroy(); }));
        EXPECT_EQ(scene.wood(), 100 - c.renovation);
        EXPECT_EQ(scene.hut().GetLevel(), c.level);
        // After a renovation the formula sets the price, so level 1 asks 10 here, not the base
        // cost of 5 that a building starting at level 1 asks first.
        EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), 5 * (c.level + 1));
        EXPECT_FALSE(scene.hut().IsDeath());
        EXPECT_FLOAT_EQ(scene.t.Get<HP>("Hut").GetCurrentHp(), 50);
        EXPECT_TRUE(scene.t.Find("Flag").IsActiveSelf());
        EXPECT_FALSE(scene.t.Get<ParticleEffect>("DestroyFx").IsPlaying());
    }
}

// 0.07 s between deposits: five frames of 1/60 s pass it, four do not; three of 1/30 s.
TEST(Building, DepositsComeEveryFifthFrameAtSixtyFramesAndEveryThirdAtThirty) {
    struct Case {
        float frameTime;
        int period;
    };
    for (Case c : {Case{1.0f / 60, 5}, Case{1.0f / 30, 3}}) {
        SCOPED_TRACE(testing::Message() << "period " << c.period);
        HutScene scene(R"("_levelUpBaseCost": 1000)", 100);
        // Ten frames are 0.17 s or 0.33 s, past the 0.07 s interval at either rate, so a deposit
        // is already due when the hero arrives.
        scene.t.Step(10, c.frameTime);
        PutAt(scene.t.Find("Hero"), kInTheZone);
        std::vector<int> depositFrames;
        for (int frame = 1; frame <= 20; ++frame) {
            const int before = scene.wood();
            scene.t.Step(1, c.frameTime);
            if (scene.wood() < before) {
                depositFrames.push_back(frame);
            }
        }
        ASSERT_GE(depositFrames.size(), 3u);
        // Frame 1 is the one in which the zone notices the hero, so the unit that is due goes in
        // on frame 2.
        EXPECT_EQ(depositFrames.front(), 2) << "the timer ran while the hero was away: the first "
                                               "unit goes in on his first frame in the zone";
        for (std::size_t i = 1; i < depositFrames.size(); ++i) {
            // Equal gaps mean the timer starts from zero after each deposit. If it carried the
            // excess over, 0.07 s being 4.2 frames at sixty a second, some gaps would be four
            // frames.
            EXPECT_EQ(depositFrames[i] - depositFrames[i - 1], c.period);
        }
    }
}

TEST(Building, LeavingTheZoneStopsTheDepositsAndKeepsWhatWentIn) {
    // The high price keeps the hut unbuilt: half a second takes only about six units.
    HutScene scene(R"("_levelUpBaseCost": 1000)", 100);
    scene.Enter();
    scene.t.StepSeconds(0.5f);
    scene.Leave();
    // Read after the frame in which the hero leaves, so that a deposit made in that frame is
    // already counted.
    const int missing = scene.hut().GetLevelUpWoodCount();
    ASSERT_LT(missing, 1000);
    scene.t.StepSeconds(1);
    EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), missing);
    EXPECT_EQ(scene.wood(), 100 - (1000 - missing));
}

// The wood counter never goes below zero by depositing; a fight stops every deposit.
TEST(Building, DepositsWaitForWoodAndForPeace) {
    struct Case {
        const char* name;
        int wood;
        bool destroyed;
        bool fight;
        int woodLeft;
    };
    for (Case c : {Case{"three units for a price of ten", 3, false, false, 0},
                   Case{"a plot during a fight", 50, false, true, 50},
                   Case{"a destroyed building during a fight", 50, true, true, 50}}) {
        SCOPED_TRACE(c.name);
        // The destroyed case has to start at level 1, because a plot at level 0 cannot be knocked
        // down.
        HutScene scene(std::string(R"("_levelUpBaseCost": 10, "_startLevel": )") + (c.destroyed ? "1" : "0"),
                       c.wood);
        if (c.destroyed) {
            scene.KnockDown();
        }
        if (c.fight) {
            scene.Fight();
        }
        scene.Enter();
        // Two seconds have room for about 24 deposits, more than the three units in hand or the
        // price of ten.
        scene.t.StepSeconds(2);
        EXPECT_EQ(scene.wood(), c.woodLeft);
        // In the first case three units went in, so 10 - 3 = 7 are missing. The destroyed hut's
        // price is 10 x (1 + 1) x 0.5 = 10, the same as the plot's.
        EXPECT_EQ(scene.hut().GetLevelUpWoodCount(), 10 - (c.wood - c.woodLeft)) << "both prices are ten";
    }
}

// The unit counts when its piece sets off; the piece is only a picture of it, flying from above
// the hero's head to the building on the shared arc and gone once its 0.7 s are up.
TEST(Building, EachUnitFliesAPieceOnTheSharedArcAndCostsTwoLightPulses) {
    HutScene scene(R"("_levelUpBaseCost": 1000)", 100);
    // Lets the deposit timer run past 0.07 s first; without these frames no unit would be due on
    // the frame after Enter.
    scene.t.Step(5);
    // Leaves only the pulses of the coming deposit to be counted.
    scene.t.Haptics().Clear();
    scene.Enter();
    scene.t.Step();
    ASSERT_EQ(scene.wood(), 99);
    EXPECT_EQ(scene.t.Haptics().Count(HapticPulse::Light), 2u);
    // The hero stays in the zone and later deposits throw more pieces, so the test follows this
    // one through its Ref, which turns false once the piece is gone.
    const Ref<SceneObject> piece = scene.t.engine.FindByName("WoodPiece");
    ASSERT_TRUE(piece);
    const Vec3 start = kInTheZone + Vec3{0, 2, 0};
    EXPECT_LT(Distance(piece->Transform().Position(), start), 1e-4f);
    EXPECT_EQ(piece->Transform().Rotation(), Quat::Identity());

    float t = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        scene.t.Step();
        t += 1.0f / 60;
        ASSERT_LT(Distance(piece->Transform().Position(), FlightArcPoint(start, {0, 0, 0}, t / 0.7f)), 1e-3f)
            << "frame " << frame;
    }
    // Forty frames are 0.67 s, still in flight; four more make 0.73 s, past the end at 0.7 s.
    scene.t.Step(4);
    EXPECT_FALSE(piece);
}

TEST(Building, LevelUpForWoodSpendsTheFullPriceFromLevelOneOnEvenWithTooLittleWood) {
    struct Case {
        int startLevel;
        int wood;
        int woodAfter;
    };
    // The price is 10 in all three cases, because the first price is the base cost whatever the
    // start level. From level 0 nothing is spent, 4 - 10 leaves -6, and 30 - 10 leaves 20.
    for (Case c : {Case{0, 5, 5}, Case{1, 4, -6}, Case{2, 30, 20}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.startLevel);
        HutScene scene(R"("_levelUpBaseCost": 10, "_startLevel": )" + std::to_string(c.startLevel), c.wood);
        scene.hut().LevelUp(true);
        EXPECT_EQ(scene.wood(), c.woodAfter);
        EXPECT_EQ(scene.hut().GetLevel(), c.startLevel + 1);
    }
}

TEST(Building, ABlowLeavingExactlyZeroHitPointsDestroysItAndClosesItsPopup) {
    HutScene scene(R"("_startLevel": 1)");
    scene.Enter();
    ASSERT_TRUE(scene.popup().IsOpen());

    // Of the 50 hit points 20 are left, which the next blow takes exactly.
    scene.hut().TakeDamage(30);
    EXPECT_FALSE(scene.hut().IsDestroy());
    scene.hut().TakeDamage(20);
    EXPECT_TRUE(scene.hut().IsDestroy());
    EXPECT_TRUE(scene.hut().IsDeath());
    EXPECT_FALSE(scene.popup().IsOpen());
    EXPECT_TRUE(scene.t.Get<ParticleEffect>("DestroyFx").IsPlaying());
    EXPECT_FALSE(scene.t.Find("Flag").IsActiveSelf());
    EXPECT_EQ(scene.hut().GetLevel(), 1) << "the level never goes down";

    // The popup opens on stepping in, so the hero has to leave before he can try again.
    scene.Leave();
    scene.Enter();
    EXPECT_FALSE(scene.popup().IsOpen()) << "a destroyed building keeps its popup shut";
}

TEST(Building, ItsPopupOpensWhenTheHeroStepsInOutsideAFightOnly) {
    HutScene scene(R"("_startLevel": 1)");
    scene.Enter();
    EXPECT_TRUE(scene.popup().IsOpen());
    scene.Leave();
    EXPECT_FALSE(scene.popup().IsOpen());

    scene.Enter();
    scene.Fight();
    scene.t.Step();
    EXPECT_FALSE(scene.popup().IsOpen()) << "an open popup closes on the fight's next frame";
    scene.Leave();
    scene.Enter();
    EXPECT_FALSE(scene.popup().IsOpen());
    // Opened by hand in the middle of the fight, to show that the closing is repeated and not done
    // once when the fight starts.
    scene.popup().OpenPopup();
    scene.t.Step();
    EXPECT_FALSE(scene.popup().IsOpen()) << "and every frame of the fight";
}

// With three models, levels 2, 3, 4 ... all show the third; every switch plays the build effect.
TEST(Building, LevelsPastTheLastModelShowTheLastOne) {
    HutScene scene;
    const ParticleEffect& build = scene.t.Get<ParticleEffect>("BuildFx");
    EXPECT_EQ(build.PlayCount(), 1) << "once at the start";
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_EQ(scene.hut().GetLevel(), level);
        const int shown = std::min(level, 2);
        for (int model = 0; model < 3; ++model) {
            EXPECT_EQ(scene.t.Find("Model" + std::to_string(model)).IsActiveSelf(), model == shown);
        }
        // Levels 3 and 4 keep the third model on show, yet each still plays the effect again.
        EXPECT_EQ(build.PlayCount(), 1 + level);
        // Raised at the end of the round, so that level 0 is checked too; false leaves the wood
        // alone.
        scene.hut().LevelUp(false);
    }
}

// An unbuilt plot is nobody's target and takes no damage; hit points set from outside leave
// the destroyed flag alone.
TEST(Building, SetMaxHpFillsTheHealthButNeitherBuildsNorRenovates) {
    HutScene scene(R"("_startLevel": 1)");
    scene.KnockDown();
    // The health goes from 0 to the new maximum of 80, but only a renovation clears the destroyed
    // flag.
    scene.hut().SetMaxHp(80);
    EXPECT_FLOAT_EQ(scene.hut().GetMaxHpCount(), 80);
    EXPECT_FLOAT_EQ(scene.t.Get<HP>("Hut").GetCurrentHp(), 80);
    EXPECT_TRUE(scene.hut().IsDestroy());

    HutScene plot;
    plot.hut().TakeDamage(1000);
    EXPECT_FALSE(plot.hut().IsDestroy());
    EXPECT_FLOAT_EQ(plot.t.Get<HP>("Hut").GetCurrentHp(), 50);
}

}  // namespace
}  // namespace th
