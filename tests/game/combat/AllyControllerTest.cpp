#include "game/combat/AllyController.h"

#include <gtest/gtest.h>

#include "ArmyFixtures.h"
#include "CombatFixtures.h"
#include "game/combat/HP.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"

namespace th {
namespace {

// Throws reach 6 units, every second, 0.2 s of wind-up, 3 damage; melee reach 1.5, 4 damage.
constexpr const char* kSoldierSettings = R"("_rangeAttackDistance": 6, "_rangeAttackSpeed": 1,
    "_rangeAttackAnimDelay": 0.2, "_rangeDamageSize": 3, "_attackSpeed": 1, "_attackAnimDelay": 0.2,
    "_attackRange": 1.5, "_damageSize": 4, "_maxHp": 20)";

// Leaves out y, because the navigation mesh may put a point at a slightly different height than
// the scene does.
void ExpectNearXZ(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A soldier at the origin holding the origin, a gate stand-in behind it and the given raiders.
struct Post {
    explicit Post(const std::vector<std::string>& raiders, const std::string& settings = kSoldierSettings) {
        // Has to come before Load, since the scene names the component types registered here.
        RegisterCombatFixtures(t);
        std::vector<std::string> objects{Floor(), Soldier("Soldier", "[0, 0, 0]", settings),
                                         Taker("Gate", "[0, 0, -5]", false)};
        objects.insert(objects.end(), raiders.begin(), raiders.end());
        t.Load(SceneWithTemplates(objects, StoneTemplates()));
        // Set before the first step, so the soldier has its post from its first frame on.
        soldier().SetDefencePosition({0, 0, 0});
    }
    AllyController& soldier() { return t.Get<AllyController>("Soldier"); }
    Animator& animator() { return t.Get<Animator>("Soldier"); }
    RecordingTaker& taker(const std::string& name) { return t.Get<RecordingTaker>(name); }
    // The first living name is the soldier's current target, so the order matters. Without a gate
    // a null taker is passed, which the soldier treats like a fallen one. A second call replaces
    // both the list and the gate.
    void HandOver(const std::vector<std::string>& targets, bool withGate = true) {
        soldier().SetTargetsList(TargetsOf(t, targets));
        soldier().SetGate(withGate ? DamageTakerOn(t.Find("Gate")) : nullptr);
    }
    TestEngine t;
};

TEST(AllyController, ThrowsFromItsPostAtUpToExactlyTheThrowingDistance) {
    struct Case {
        const char* position;
        int throws;
    };
    // The last one is 5.5 away over the ground but 6.26 in space: height counts.
    const Case cases[] = {{"[6, 0, 0]", 1}, {"[0, 0, 6]", 1}, {"[6.01, 0, 0]", 0}, {"[0, 3, 5.5]", 0}};
    for (const Case& c : cases) {
        Post post({Taker("Raider", c.position, true)});
        post.HandOver({"Raider"});
        post.t.Step();
        ASSERT_EQ(post.soldier().GetPosition(), (Vec3{0, 0, 0}))
            << "the premise: the soldier holds the origin";

        // Long enough for one whole throw: a second until it starts, 0.2 s of wind-up and 0.5 s of
        // flight, so the stone lands at about 1.7 s.
        post.t.StepSeconds(2);

        EXPECT_EQ(post.animator().TriggerCount("RangeAttack"), c.throws) << c.position;
        ASSERT_EQ(post.taker("Raider").hits.size(), static_cast<std::size_t>(c.throws)) << c.position;
        if (c.throws) {
            EXPECT_EQ(post.taker("Raider").hits[0].damage, 3);
        }
        EXPECT_EQ(post.animator().TriggerCount("AxeAttack"), 0) << c.position;
    }
}

TEST(AllyController, NeverStrikesInMeleeWhileTheGateStands) {
    // The current target is out of throwing range; another raider stands within melee reach.
    Post post({Taker("Far", "[20, 0, 0]", true), Taker("Close", "[1, 0, 0]", true)});
    // Far is listed first and stays the current target. Close is within throwing distance too, yet
    // no stone goes to it while Far lives.
    post.HandOver({"Far", "Close"});
    post.t.StepSeconds(3);

    EXPECT_EQ(post.animator().TriggerCount("AxeAttack"), 0);
    EXPECT_EQ(post.animator().TriggerCount("RangeAttack"), 0);
    EXPECT_TRUE(post.taker("Close").hits.empty());
    EXPECT_TRUE(post.taker("Far").hits.empty());
    ExpectNearXZ(post.t.Get<NavAgent>("Soldier").Destination(), {0, 0, 0}, "holds its post");
}

TEST(AllyController, FightsHandToHandWithoutAStandingGateAndHoldsItsPostWithOne) {
    Post post({Taker("Raider", "[4, 0, 0]", true)});
    NavAgent& agent = post.t.Get<NavAgent>("Soldier");

    post.HandOver({"Raider"}, false);
    post.t.StepSeconds(3);
    EXPECT_EQ(post.animator().TriggerCount("RangeAttack"), 0) << "no gate: never throws";
    EXPECT_GE(post.animator().TriggerCount("AxeAttack"), 1);
    ASSERT_FALSE(post.taker("Raider").hits.empty()) << "ran to the raider and struck";
    EXPECT_EQ(post.taker("Raider").hits[0].damage, 4);

    post.HandOver({"Raider"}, true);
    post.t.Step();
    ExpectNearXZ(agent.Destination(), {0, 0, 0}, "a standing gate sends it back to its post");
    // Trigger counts add up over the whole test, so the strikes of the first phase are noted and
    // only new ones would show.
    int strikes = post.animator().TriggerCount("AxeAttack");
    post.t.StepSeconds(2);
    EXPECT_EQ(post.animator().TriggerCount("AxeAttack"), strikes);
    EXPECT_GE(post.animator().TriggerCount("RangeAttack"), 1);

    // Only the taker's state changes; the soldier finds the gate dead by itself on its next frame.
    post.taker("Gate").SetDeath(true);
    post.t.Step();
    ExpectNearXZ(agent.Destination(), {4, 0, 0}, "the gate fell: at the raider again");
}

TEST(AllyController, ThrowingTimerFreezesWhileTheTargetIsOutOfDistance) {
    Post post({Taker("Raider", "[3, 0, 0]", true)});
    post.HandOver({"Raider"});
    Transform& raider = post.t.Find("Raider").Transform();

    post.t.Step(36);  // 0.6 s of the 1 s period gathered
    raider.SetPosition({10, 0, 0});
    // Two seconds, twice the period: a timer that kept running would be full by the end of them.
    post.t.Step(120);
    EXPECT_EQ(post.animator().TriggerCount("RangeAttack"), 0);

    raider.SetPosition({3, 0, 0});
    int frames = 0;
    // The cap ends the loop if no throw comes; `frames` is then 120 and fails the upper bound
    // below.
    while (post.animator().TriggerCount("RangeAttack") == 0 && frames < 120) {
        post.t.Step();
        ++frames;
    }
    // Resumed from 0.6 s, so the remaining 0.4 s: about 24 frames, not a whole period.
    EXPECT_GE(frames, 23);
    // A timer that had run on would throw almost at once, below 23 frames; one that had been reset
    // would need about 60.
    EXPECT_LE(frames, 26);
}

TEST(AllyController, AThrowWhoseTargetFellDuringTheWindUpDropsTheStone) {
    Post post({Taker("Raider", "[3, 0, 0]", true)});
    post.HandOver({"Raider"});
    // Stops on the very frame the throw begins, while the 0.2 s wind-up is still ahead and the
    // stone has not left the hand.
    for (int frame = 0; frame < 120 && post.animator().TriggerCount("RangeAttack") == 0; ++frame) {
        post.t.Step();
    }
    ASSERT_EQ(post.t.Find("SoldierHand").Transform().Children().size(), 1u)
        << "the premise: a stone in the hand";

    post.taker("Raider").SetDeath(true);
    // Covers the rest of the wind-up and a full flight, so a stone thrown after all would have
    // landed by now.
    post.t.StepSeconds(1.5f);

    EXPECT_TRUE(post.t.Find("SoldierHand").Transform().Children().empty());
    EXPECT_EQ(post.t.engine.FindByName("Stone"), nullptr) << "nothing was thrown";
    EXPECT_TRUE(post.taker("Raider").hits.empty());
}

TEST(AllyController, MeleeStrikesStartedByATreeHitAsTheSoldiersKindSays) {
    struct Case {
        const char* name;
        bool isAOE;
        std::size_t raiderHits, treeHits;
    };
    // The current raider stands far out of reach; a tree (the raiders' side) stands within it.
    const Case cases[] = {{"single target: the current raider, wherever it is", false, 1, 0},
                          {"area: what is in reach, the tree", true, 0, 1}};
    for (const Case& c : cases) {
        // A top speed of zero pins the soldier to the origin; otherwise it would run to the raider
        // and bring it within reach.
        std::string settings = std::string(kSoldierSettings) + R"(, "_maxMoveSpeed": 0, "_isAOE": )" +
                               (c.isAOE ? "true" : "false");
        Post post({Taker("Raider", "[10, 0, 0]", true), Taker("Tree", "[1, 0, 0]", true)}, settings);
        // The tree is not handed over as a target, so the soldier can only notice it by its being
        // in reach.
        post.HandOver({"Raider"}, false);
        // One period and the wind-up make 1.2 s, so the first strike has landed and a second has
        // not begun.
        post.t.StepSeconds(1.3f);

        EXPECT_EQ(post.animator().TriggerCount("AxeAttack"), 1) << c.name;
        EXPECT_EQ(post.taker("Raider").hits.size(), c.raiderHits) << c.name;
        EXPECT_EQ(post.taker("Tree").hits.size(), c.treeHits) << c.name;
    }
}

TEST(AllyController, AfterAWonWaveTheLivingWalkHomeAndTheDeadAreRemoved) {
    Post post({Taker("Raider", "[5, 0, 0]", true)}, std::string(kSoldierSettings));
    // Without a gate the soldier runs at the raider, which takes it away from the spawn point it
    // must later return to.
    post.HandOver({"Raider"}, false);
    post.t.StepSeconds(2);
    ASSERT_GT(post.soldier().GetPosition().x, 2) << "the premise: it left its spawn point";

    post.soldier().DeSpawn();
    post.t.Step();
    ExpectNearXZ(post.t.Get<NavAgent>("Soldier").Destination(), {0, 0, 0}, "heads for its spawn point");
    int strikes = post.animator().TriggerCount("AxeAttack");
    post.t.StepSeconds(3.8f);
    EXPECT_EQ(post.animator().TriggerCount("AxeAttack"), strikes) << "does nothing but walk home";
    // Find throws for a missing name, so not throwing means the soldier still exists, here about
    // 3.8 s after DeSpawn.
    EXPECT_NO_THROW(post.t.Find("Soldier")) << "lives at least 4 seconds";
    post.t.StepSeconds(11.3f);
    EXPECT_THROW(post.t.Find("Soldier"), std::runtime_error) << "gone after at most 15 seconds";

    Post fallen({});
    fallen.t.Step();
    fallen.soldier().TakeDamage(100);
    fallen.soldier().DeSpawn();
    // The dead do not leave early as the living may: this one is still there at 14.9 s and gone at
    // 15.1 s.
    fallen.t.StepSeconds(14.9f);
    EXPECT_NO_THROW(fallen.t.Find("Soldier"));
    fallen.t.StepSeconds(0.2f);
    EXPECT_THROW(fallen.t.Find("Soldier"), std::runtime_error);
}

TEST(AllyController, DiesSinksAndRisesAtItsFirstFrameHeight) {
    Post post({});
    post.t.Step();
    AllyController& soldier = post.soldier();
    Vec3 start = soldier.GetPosition();
    const float firstFrameHeight = 0;  // as placed in the scene, before the agent stood it on the mesh

    // Exactly the soldier's maximum of 20, so reaching zero is enough to die.
    soldier.TakeDamage(20);
    ASSERT_TRUE(soldier.IsDeath());
    soldier.TakeDamage(5);
    EXPECT_EQ(post.animator().TriggerCount("TakeDamage"), 1) << "a hit on the dead is ignored";
    EXPECT_TRUE(post.animator().GetBool("IsDeath"));
    EXPECT_FALSE(post.t.Get<Collider>("Soldier").IsEnabled());
    EXPECT_FALSE(post.t.Get<NavAgent>("Soldier").IsAgentEnabled());
    post.t.StepSeconds(2);
    // The body sinks 0.2 units in two seconds, measured from where it stood before the blow.
    EXPECT_NEAR(soldier.GetPosition().y, start.y - 0.2f, 0.005f);

    soldier.Resurrect();
    EXPECT_FALSE(soldier.IsDeath());
    // The height returns to the one of the first frame, not to `start.y`, while x and z stay where
    // the soldier fell. The comparison is exact because the stored height is put back.
    EXPECT_EQ(soldier.GetPosition().y, firstFrameHeight);
    EXPECT_EQ(soldier.GetPosition().x, start.x);
    EXPECT_EQ(soldier.GetPosition().z, start.z);
    EXPECT_EQ(post.t.Get<HP>("Soldier").GetCurrentHp(), 20);
    EXPECT_FALSE(post.animator().GetBool("IsDeath"));
    EXPECT_TRUE(post.t.Get<Collider>("Soldier").IsEnabled());
    EXPECT_TRUE(post.t.Get<NavAgent>("Soldier").IsAgentEnabled());
}

}  // namespace
}  // namespace th
