/*
 * Checks the hit point rules at three levels. A table of cases works on a bare HP with no engine,
 * so only the calls themselves change it. One test then loads a hero, a soldier and a raider to
 * see that each passes its settings on to its HP. The HPRegen tests step an HP without an owner
 * through chosen frame lengths to pin down the regeneration timer.
 */
#include "game/combat/HP.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ArmyFixtures.h"
#include "CombatFixtures.h"
#include "support/TestEngine.h"

namespace th {
namespace {

struct HpCase {
    const char* name;
    // Does its own set-up, so a case can also act on an HP that was never set up.
    std::function<void(HP&)> act;
    float expectedHp;
    bool expectedDead;
};

// An HP set up as its owners do it: 10 of 10, no regeneration within the test's frames.
HP& TenOfTen(HP& hp) {
    hp.SetUp(10, 1, 1000);
    return hp;
}

// Being dead is a state apart from the hit points. Lowering them through AddHp can leave 0 and
// alive, and raising them through AddHp can leave 5 and dead. Among these cases SpendHp and
// SetCurrentHp kill at 0, and SetCurrentHp with a positive value or Resurrect brings the dead
// back.
TEST(HP, OperationsClampAndDieAtExactlyZero) {
    const std::vector<HpCase> cases = {
        {"overkill leaves 0 and dead", [](HP& hp) { TenOfTen(hp).SpendHp(25); }, 0, true},
        {"spending on the dead keeps 0 and dead",
         [](HP& hp) {
             TenOfTen(hp).SpendHp(25);
             hp.SpendHp(3);
         },
         0, true},
        {"spending exactly all kills", [](HP& hp) { TenOfTen(hp).SpendHp(10); }, 0, true},
        {"spending part keeps alive", [](HP& hp) { TenOfTen(hp).SpendHp(9.5f); }, 0.5f, false},
        {"SpendHp(0) before set-up kills", [](HP& hp) { hp.SpendHp(0); }, 0, true},
        {"SpendHp(0) with hit points changes nothing", [](HP& hp) { TenOfTen(hp).SpendHp(0); }, 10, false},
        {"negative SpendHp heals up to the maximum",
         [](HP& hp) {
             // 10 - 4 leaves 6, and spending -20 would make 26, which is cut to the maximum of 10.
             TenOfTen(hp).SpendHp(4);
             hp.SpendHp(-20);
         },
         10, false},
        {"SetCurrentHp(0) kills", [](HP& hp) { TenOfTen(hp).SetCurrentHp(0); }, 0, true},
        {"SetCurrentHp(-5) kills at 0", [](HP& hp) { TenOfTen(hp).SetCurrentHp(-5); }, 0, true},
        {"SetCurrentHp(3) revives the dead",
         [](HP& hp) {
             TenOfTen(hp).SpendHp(99);
             hp.SetCurrentHp(3);
         },
         3, false},
        {"SetCurrentHp does not clamp to the maximum", [](HP& hp) { TenOfTen(hp).SetCurrentHp(20); }, 20,
         false},
        {"AddHp clamps to the maximum", [](HP& hp) { TenOfTen(hp).AddHp(5); }, 10, false},
        {"negative AddHp reaches 0 without killing", [](HP& hp) { TenOfTen(hp).AddHp(-30); }, 0, false},
        {"AddHp does not revive",
         [](HP& hp) {
             TenOfTen(hp).SpendHp(10);
             hp.AddHp(5);
         },
         5, true},
        {"Resurrect gives full hit points",
         [](HP& hp) {
             TenOfTen(hp).SpendHp(10);
             hp.Resurrect();
         },
         10, false},
    };
    for (const HpCase& c : cases) {
        HP hp;
        c.act(hp);
        EXPECT_FLOAT_EQ(hp.GetCurrentHp(), c.expectedHp) << c.name;
        EXPECT_EQ(hp.IsDeath(), c.expectedDead) << c.name;
    }
}

// Each fighter's HP comes from the fighter's own three settings on its first frame: full hit
// points, then one regeneration step of its size each time its period has passed.
TEST(HP, EveryOwnerSetsItUpFromItsOwnSettingsOnItsFirstFrame) {
    const std::string settings = R"("_maxHp": 50, "_regenHpSize": 3, "_regenHpFrequency": 0.4)";
    const std::string hero =
        Character("Hero", "[0, 0, 4]",
                  R"({"type": "PlayerController", )" + CharacterParts("Hero") + ", " + settings + "}");
    TestEngine t;
    t.Load(SceneWithTemplates(
        {Floor(), hero, Soldier("Soldier", "[4, 0, 0]", settings), Raider("Raider", "[-4, 0, 0]", settings)},
        StoneTemplates()));
    t.Step();
    for (const char* owner : {"Hero", "Soldier", "Raider"}) {
        HP& hp = t.Get<HP>(owner);
        EXPECT_FLOAT_EQ(hp.GetMaxHp(), 50) << owner;
        EXPECT_FLOAT_EQ(hp.GetCurrentHp(), 50) << owner;
        EXPECT_FALSE(hp.IsDeath()) << owner;
        // Leaves 40 of 50, so a step of 3 fits under the maximum and its full size shows.
        hp.SpendHp(10);
    }
    t.Step(30);  // 31 frames gathered: one period passed, not two
    for (const char* owner : {"Hero", "Soldier", "Raider"}) {
        // 40 + 3 is one step; a second would give 46.
        EXPECT_FLOAT_EQ(t.Get<HP>(owner).GetCurrentHp(), 43) << owner;
    }
}

// The HP has no fighter beside it to call SetUp, so the values set here stay: 50 of 100, gaining 1
// for each period of 0.5 seconds.
class HPRegen : public ::testing::Test {
protected:
    HPRegen() {
        t.Load(R"({"objects": [{"name": "Owner", "components": [{"type": "HP"}]}]})");
        hp().SetMaxHp(100);
        hp().SetCurrentHp(50);
        hp().SetRegenSize(1);
        hp().SetRegenFrequency(0.5f);
    }
    HP& hp() { return t.Get<HP>("Owner"); }
    TestEngine t;
};

TEST_F(HPRegen, StepsWhenTheTimerStrictlyPassesThePeriodAndCarriesTheRemainder) {
    // Quarters are exact in binary, so the timer holds exactly 0.5 here and the strict comparison
    // is really tested.
    t.Step(2, 0.25f);  // exactly the period: no step yet
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 50);
    t.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 51);

    // A frame three periods long gives one step; the two periods left over come in the next
    // two frames, however short they are.
    t.Step(1, 1.5f);
    // The timer goes from 0.25 to 1.75 and one step leaves 1.25. The next two frames bring it to
    // 0.751 and then 0.252, and the last finds 0.253, too little for a step.
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 52);
    t.Step(1, 0.001f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 53);
    t.Step(1, 0.001f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 54);
    t.Step(1, 0.001f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 54);
}

TEST_F(HPRegen, NeverRaisesAboveTheMaximumAndClampsAnOverfilledValue) {
    // SetCurrentHp accepts values above the maximum, so it takes the next regeneration step to
    // bring 250 down to 100.
    hp().SetCurrentHp(250);
    t.Step(1, 0.6f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 100);
    t.Step(3, 0.6f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 100);
}

TEST_F(HPRegen, StandsStillWhileDeadAndNeverRevives) {
    t.Step(1, 0.4f);  // 0.4 gathered
    hp().SpendHp(100);
    // Five seconds would be ten periods for a living owner.
    t.Step(5, 1.0f);
    EXPECT_TRUE(hp().IsDeath());
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 0);

    // The timer kept its 0.4 through death and resurrection: 0.2 more passes the period.
    hp().SetCurrentHp(10);
    // 0.4 + 0.05 stays below 0.5, and the next frame makes 0.6. A timer that ran on during death
    // would step already here, and one that was reset would not step in either frame.
    t.Step(1, 0.05f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 10);
    t.Step(1, 0.15f);
    EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 11);
}

// A timer above 0 is past a period of 0 or -1 in each frame, so three frames of 0.01 seconds give
// three steps.
TEST_F(HPRegen, ANonPositivePeriodStepsEveryFrame) {
    for (float period : {0.0f, -1.0f}) {
        // Both periods run on the same HP, so the hit points go back to 50 before each.
        hp().SetCurrentHp(50);
        hp().SetRegenFrequency(period);
        t.Step(3, 0.01f);
        EXPECT_FLOAT_EQ(hp().GetCurrentHp(), 53) << "period " << period;
    }
}

}  // namespace
}  // namespace th
