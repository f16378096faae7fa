/*
 * Puts raiders into small scenes and watches how EnemyController picks a target, sends its
 * NavAgent there, strikes, dies and is removed. A test hands over a target list, steps the engine,
 * and reads the choice from the agent's destination and the blows from the RecordingTakers. Most
 * raiders have speed 0, so distances stay as the scene sets them. RegisterCombatFixtures must run
 * before a scene containing a RecordingTaker is loaded.
 */
#include "game/combat/EnemyController.h"

#include <gtest/gtest.h>

#include <set>

#include "ArmyFixtures.h"
#include "CombatFixtures.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"

namespace th {
namespace {

// A raider that stays where it stands (speed 0), so only its choices change what we see.
constexpr const char* kStanding = R"("_maxMoveSpeed": 0)";

// Destinations are kept on the navigation mesh, which decides their height.
void ExpectNearXZ(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST(EnemyController, ChoosesTheFirstLivingEntryAfreshEveryFrame) {
    TestEngine t;
    RegisterCombatFixtures(t);
    // A starts out dead, so the first frame already has to skip an entry. The order of the list
    // given below decides the choice.
    t.Load(Scene({Floor(), Raider("Raider", "[0, 0, 0]", kStanding), Taker("A", "[5, 0, 0]", false, true),
                  Taker("B", "[0, 0, 6]", false), Taker("C", "[-7, 0, 0]", false)}));
    t.Get<EnemyController>("Raider").SetTargetsList(TargetsOf(t, {"A", "B", "C"}));
    NavAgent& agent = t.Get<NavAgent>("Raider");

    t.Step();
    ExpectNearXZ(agent.Destination(), {0, 0, 6}, "the dead first entry is passed over");

    // The change is made between frames and one step follows, so the raider must choose again in
    // the very next frame.
    t.Get<RecordingTaker>("B").SetDeath(true);
    t.Step();
    ExpectNearXZ(agent.Destination(), {-7, 0, 0}, "switches the moment its target dies");

    t.Get<RecordingTaker>("A").SetDeath(false);
    t.Step();
    ExpectNearXZ(agent.Destination(), {5, 0, 0}, "an earlier entry coming back wins at once");
}

TEST(EnemyController, SendsANewDestinationAtGroundHeightOnlyWhenTheTargetHasMoved) {
    TestEngine t;
    RegisterCombatFixtures(t);
    // The hero stands on a lookout 9 units up: too high above the mesh to be a destination
    // itself, so only a point sent at height 0 can be walked to.
    t.Load(Scene({Floor(), Raider("Raider", "[-5, 0, -5]", kStanding), Taker("Hero", "[4, 9, 4]", false)}));
    t.Get<EnemyController>("Raider").SetTargetsList(TargetsOf(t, {"Hero"}));
    NavAgent& agent = t.Get<NavAgent>("Raider");
    t.Step();
    ExpectNearXZ(agent.Destination(), {4, 0, 4}, "first choice, at the foot of the lookout");

    // A destination the raider did not send stays as long as the target stands still.
    agent.SetDestination({-3, 0, -3});
    // A controller that sent its destination every frame would overwrite the marker with {4, 0, 4}
    // here.
    t.Step(3);
    ExpectNearXZ(agent.Destination(), {-3, 0, -3}, "target standing still");

    Transform& hero = t.Find("Hero").Transform();
    // The shift is about 1e-6, large enough to survive float rounding at 4 but below the 1e-5
    // limit.
    hero.SetPosition({4.000001f, 9, 4});
    t.Step();
    ExpectNearXZ(agent.Destination(), {-3, 0, -3}, "a move below 1e-5 units is no move");

    hero.SetPosition({6, 9, 4});
    t.Step();
    ExpectNearXZ(agent.Destination(), {6, 0, 4}, "the target moved");
}

// A remembered target position that starts at zero would equal this target's position, and a plain
// "has it moved" test would then send nothing. The raider starts at x = 5, so a destination of 0
// cannot be mistaken for its own place.
TEST(EnemyController, WalksToATargetStandingAtTheWorldOrigin) {
    TestEngine t;
    RegisterCombatFixtures(t);
    t.Load(Scene({Floor(), Raider("Raider", "[5, 0, 0]", kStanding), Taker("Hero", "[0, 0, 0]", false)}));
    t.Get<EnemyController>("Raider").SetTargetsList(TargetsOf(t, {"Hero"}));
    t.Step();
    ExpectNearXZ(t.Get<NavAgent>("Raider").Destination(), {0, 0, 0}, "the first destination always goes out");
}

TEST(EnemyController, DrawsItsAvoidancePriorityFromItsRangeWithinTheAgentsLimits) {
    struct Case {
        // min and max are the raider's settings; lowest and highest are the extremes expected on
        // the agents.
        int min, max, lowest, highest;
    };
    // The checks look at the extremes of the draws, so there must be enough raiders for both ends
    // to turn up.
    constexpr int kRaiders = 100;
    // The second range runs past the agent's upper limit, so 95..120 must end at 99, while 3..5 is
    // used as it stands.
    for (const Case c : {Case{3, 5, 3, 5}, Case{95, 120, 95, 99}}) {
        TestEngine t;
        std::vector<std::string> raiders;
        for (int i = 0; i < kRaiders; ++i) {
            raiders.push_back(Raider("Raider" + std::to_string(i), "[" + std::to_string(i) + ", 0, 0]",
                                     R"("_avoidancePriorityMin": )" + std::to_string(c.min) +
                                         R"(, "_avoidancePriorityMax": )" + std::to_string(c.max)));
        }
        // Neither a floor nor the combat fixtures are needed, since the priority is drawn without
        // walking and no RecordingTaker is present.
        t.Load(Scene(raiders));
        t.Step();

        std::set<int> drawn;
        for (int i = 0; i < kRaiders; ++i) {
            drawn.insert(t.Get<NavAgent>("Raider" + std::to_string(i)).AvoidancePriority());
        }
        EXPECT_EQ(*drawn.begin(), c.lowest) << c.min << ".." << c.max << ": both ends included";
        EXPECT_EQ(*drawn.rbegin(), c.highest) << c.min << ".." << c.max << ": both ends included";
    }
}

TEST(EnemyController, StrikesWhenADefenderIsInReachAndHitsAsItsKindSays) {
    struct Case {
        const char* name;
        bool isAOE;
        bool hasList;
        int gateHits, nearHits, otherHits;
    };
    // Near has two colliders in reach; the tree is in reach but on the raiders' side.
    const Case cases[] = {
        {"single target: the hit goes to the far gate", false, true, 1, 0, 0},
        {"single target without a target hits nothing", false, false, 0, 0, 0},
        {"area: every defender in reach, once per collider", true, true, 0, 2, 1},
        {"area without a target still hits", true, false, 0, 2, 1},
    };
    for (const Case& c : cases) {
        TestEngine t;
        RegisterCombatFixtures(t);
        std::string settings = std::string(kStanding) + R"(, "_attackSpeed": 1, "_attackAnimDelay": 0.2,
            "_attackRange": 1.5, "_damageSize": 4, "_isAOE": )" +
                               (c.isAOE ? "true" : "false");
        // Near, Other and Tree stand 1 unit away, inside the range of 1.5, while Gate is 10 away.
        // A defender in reach starts the swing, but a single-target raider's blow goes to its
        // chosen target, however far off that is.
        t.Load(Scene({Floor(), Raider("Raider", "[0, 0, 0]", settings), Taker("Gate", "[10, 0, 0]", false),
                      Taker("Near", "[1, 0, 0]", false, false, true), Taker("Other", "[0, 0, 1]", false),
                      Taker("Tree", "[-1, 0, 0]", true)}));
        if (c.hasList) {
            t.Get<EnemyController>("Raider").SetTargetsList(TargetsOf(t, {"Gate"}));
        }

        // Long enough for one swing and its hit 0.2 seconds later, but too short for a second
        // swing.
        t.StepSeconds(1.3f);

        // The swing comes in all four cases, even without a target, because Near and Other are in
        // reach.
        EXPECT_EQ(t.Get<Animator>("Raider").TriggerCount("AxeAttack"), 1) << c.name;
        EXPECT_EQ(t.Get<RecordingTaker>("Gate").hits.size(), static_cast<std::size_t>(c.gateHits)) << c.name;
        EXPECT_EQ(t.Get<RecordingTaker>("Near").hits.size(), static_cast<std::size_t>(c.nearHits)) << c.name;
        EXPECT_EQ(t.Get<RecordingTaker>("Other").hits.size(), static_cast<std::size_t>(c.otherHits))
            << c.name;
        EXPECT_TRUE(t.Get<RecordingTaker>("Tree").hits.empty()) << c.name;
        // Runs only for the area cases, where Near is hit twice. Each blow carries the full 4, not
        // a share per collider.
        for (const auto& hit : t.Get<RecordingTaker>("Near").hits) {
            EXPECT_EQ(hit.damage, 4) << c.name;
        }
    }
}

TEST(EnemyController, DiesOnceSinksAndIsRemovedFifteenSecondsAfterTheWave) {
    TestEngine t;
    RegisterCombatFixtures(t);
    t.Load(Scene({Floor(), Raider("Raider", "[0, 0, 0]", R"("_maxHp": 10)")}));
    // Hit points are filled on the raider's first frame, so damage dealt before this step would
    // not meet the 10 set above.
    t.Step();
    EnemyController& raider = t.Get<EnemyController>("Raider");
    Animator& animator = t.Get<Animator>("Raider");

    raider.TakeDamage(4);
    EXPECT_FALSE(raider.IsDeath());
    // 4 + 6 spends exactly the 10 hit points, so reaching 0 is enough to kill.
    raider.TakeDamage(6);
    ASSERT_TRUE(raider.IsDeath());
    raider.TakeDamage(5);  // on the dead: no trigger, nothing changes
    // The blows of 4 and 6 each trigger, the killing one included.
    EXPECT_EQ(animator.TriggerCount("TakeDamage"), 2);
    EXPECT_TRUE(animator.GetBool("IsDeath"));
    // No frame has passed since the blow, so the collider and the agent must go off within
    // TakeDamage itself.
    EXPECT_FALSE(t.Get<Collider>("Raider").IsEnabled());
    EXPECT_FALSE(t.Get<NavAgent>("Raider").IsAgentEnabled());

    float fellAt = raider.GetPosition().y;
    t.StepSeconds(1);
    EXPECT_NEAR(raider.GetPosition().y, fellAt - 0.1f, 0.005f) << "sinks at 0.1 units per second";

    raider.DeSpawn();
    // 14.9 and then 0.2 seconds enclose the 15-second mark. The raider had already been dead for a
    // second, so a countdown from death would have removed it before the first check.
    t.StepSeconds(14.9f);
    EXPECT_NO_THROW(t.Find("Raider"));
    t.StepSeconds(0.2f);
    // Looked up by name, because the raider reference is no longer valid once the object is
    // removed.
    EXPECT_THROW(t.Find("Raider"), std::runtime_error);
}

}  // namespace
}  // namespace th
