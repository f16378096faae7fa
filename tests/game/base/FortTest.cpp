#include "game/base/Fort.h"

#include <gtest/gtest.h>

#include "BaseFixtures.h"
#include "game/base/Building.h"
#include "game/base/GateOpenCloseController.h"
#include "game/combat/HP.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/PoseTransition.h"

namespace th {
namespace {

// The shared fort template at (0, 0, 5), its gateway on z = 0: gate entry 0 "GateWood" sits in
// the level-1 model, "GateBanded" in level 2's, "GateStone" in level 3's.
struct FortScene {
    explicit FortScene(int startLevel, const std::string& fortSettings = "") {
        t.Load(BaseScene({Ground(), WallsBesideTheGateway(), Controller(),
                          Placed("fort", "fort", "[0, 0, 5]",
                                 R"({"Building": {"_startLevel": )" + std::to_string(startLevel) +
                                     R"(}, "Fort": {)" + fortSettings + "}}"),
                          Hero("[8, 0, 8]")}));
        t.Step();
    }

    Fort& fort() { return t.Get<Fort>("Fort"); }
    Building& gate(const std::string& name) { return t.Get<Building>(name); }
    float hp(const std::string& name) { return t.Get<HP>(name).GetCurrentHp(); }
    SceneObject& obstacle() { return Child(t.Find("GateWood"), "Obstacle"); }
    GateOpenCloseController& leaf() { return t.Get<GateOpenCloseController>("Leaf"); }

    TestEngine t;
};

constexpr const char* kHundredAndFiftyPerLevel = R"("_startHp": 100, "_levelBonusHp": 50)";

TEST(Fort, TheMainGateIsTheGateOfTheFortsLevelAndTheLastOnePastTheEnd) {
    struct Case {
        int level;
        const char* gate;  // empty: none
    };
    for (Case c : {Case{0, ""}, Case{1, "GateWood"}, Case{2, "GateBanded"}, Case{3, "GateStone"},
                   Case{5, "GateStone"}}) {
        SCOPED_TRACE(testing::Message() << "fort level " << c.level);
        FortScene scene(c.level);
        const Ref<Building> gate = scene.fort().GetMainGate();
        EXPECT_EQ(gate ? gate->Object().Name() : "", c.gate);
    }
}

// At load every gate arms while the fort is still at level 0; the fort's first frame switches
// its models, which enables the current one's gate anew with the real value. The others keep
// what they got at load.
TEST(Fort, GatesGetTheirRealHitPointsWhenTheFortSwitchesItsModelsOnItsFirstFrame) {
    struct Case {
        int level;
        const char* mainGate;
        float hp;
    };
    for (Case c : {Case{1, "GateWood", 150}, Case{2, "GateBanded", 200}}) {
        SCOPED_TRACE(testing::Message() << "fort level " << c.level);
        FortScene scene(c.level, kHundredAndFiftyPerLevel);
        EXPECT_FLOAT_EQ(scene.gate(c.mainGate).GetMaxHpCount(), c.hp);
        EXPECT_FLOAT_EQ(scene.hp(c.mainGate), c.hp);
        EXPECT_FALSE(scene.gate(c.mainGate).IsDeath());
        EXPECT_FLOAT_EQ(scene.hp("GateStone"), 100) << "armed at load at fort level 0";
    }
}

TEST(Fort, ALevelUpReArmsTheGateInTheNewModelAtOnceAndLeavesTheOthersAsTheyWere) {
    FortScene scene(2, kHundredAndFiftyPerLevel);
    scene.gate("GateBanded").TakeDamage(50);
    Building& fort = *scene.fort().GetBuilding();

    fort.LevelUp(false);
    EXPECT_EQ(scene.fort().GetMainGate()->Object().Name(), "GateStone");
    EXPECT_FLOAT_EQ(scene.gate("GateStone").GetMaxHpCount(), 250);
    EXPECT_FLOAT_EQ(scene.hp("GateStone"), 250);
    EXPECT_FLOAT_EQ(scene.hp("GateBanded"), 150) << "not enabled again, so not re-armed";

    // Level 4 shows the last model again: its gate is enabled anew, which refills a destroyed
    // gate's health but does not stand it up. (A gate first shown has its first frame, and so
    // its level, on the next frame.)
    scene.t.Step();
    scene.gate("GateStone").TakeDamage(1000);
    ASSERT_TRUE(scene.gate("GateStone").IsDestroy());
    fort.LevelUp(false);
    EXPECT_FLOAT_EQ(scene.hp("GateStone"), 300);
    EXPECT_TRUE(scene.gate("GateStone").IsDestroy());
    EXPECT_TRUE(scene.gate("GateStone").IsDeath());
}

// Peace: the obstacle off, the leaf following the hero. A fight with the gate standing: the
// obstacle carves, the leaf shuts and stays shut. The gate falls: peace again on the next frame.
TEST(Fort, AGateClosesThePassageOnlyWhileAFightIsOnAndItStands) {
    FortScene scene(1);
    PutAt(scene.t.Find("Hero"), {0, 0, 1.5f});
    scene.t.Step(2);
    EXPECT_FALSE(scene.obstacle().IsActiveSelf());
    EXPECT_TRUE(scene.leaf().IsAuto());
    EXPECT_TRUE(scene.leaf().IsOpen()) << "the hero stands in the gateway";

    Game(scene.t).WaveStart();
    scene.t.Step();
    EXPECT_TRUE(scene.obstacle().IsActiveSelf());
    EXPECT_TRUE(scene.obstacle().GetComponent<NavObstacle>()->IsCarving());
    EXPECT_FALSE(scene.leaf().IsAuto());
    EXPECT_FALSE(scene.leaf().IsOpen());

    scene.gate("GateWood").TakeDamage(1000);
    EXPECT_TRUE(scene.obstacle().IsActiveSelf()) << "until the gate's next frame";
    scene.t.Step();
    EXPECT_FALSE(scene.obstacle().IsActiveSelf());
    EXPECT_FALSE(scene.obstacle().GetComponent<NavObstacle>()->IsCarving());
    EXPECT_TRUE(scene.leaf().IsAuto());
}

// The part of the leaf that its transition swings.
SceneObject& Swinging(SceneObject& leaf) {
    if (leaf.GetComponent<PoseTransition>()) {
        return leaf;
    }
    for (th::Transform* child : leaf.Transform().Children()) {
        if (child->Object().GetComponent<PoseTransition>()) {
            return child->Object();
        }
    }
    throw std::runtime_error("the leaf has no transition");
}

// The hero standing on the side edge of the gateway's zone, where the leaf swung open leaves him
// outside the leaf's reach: the zone does not swing with it, so the leaf opens once and stays.
TEST(GateOpenCloseController, AHeroOnTheEdgeOfTheZoneOpensTheLeafOnceAndItHoldsStill) {
    FortScene scene(1);
    PutAt(scene.t.Find("Hero"), {2.8f, 0, -1});
    const th::Transform& swing = Swinging(scene.t.Find("Leaf")).Transform();
    int openings = 0, closings = 0;
    bool wasOpen = scene.leaf().IsOpen();
    Quat settled;
    for (int frame = 0; frame < 180; ++frame) {
        scene.t.Step();
        openings += !wasOpen && scene.leaf().IsOpen() ? 1 : 0;
        closings += wasOpen && !scene.leaf().IsOpen() ? 1 : 0;
        wasOpen = scene.leaf().IsOpen();
        if (frame == 59) {
            settled = swing.LocalRotation();
        } else if (frame > 59) {
            ASSERT_EQ(swing.LocalRotation(), settled) << "frame " << frame;
        }
    }
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(closings, 0);
    EXPECT_GT(Child(swing.Object(), "Panel").Transform().Position().z, 1.5f) << "it stands open";
}

// A leaf on its own, its trigger volume around the origin, with the hero and a raider to walk
// through it.
TEST(GateOpenCloseController, OnlyTheHeroOpensTheLeafAndOnlyOnComingInWhileAutoOpenIsOn) {
    TestEngine t;
    t.Load(BaseScene({Ground(), Placed("leaf", "gate_leaf", "[-2, 0, 0]"), Hero("[0, 0, 10]"),
                      Placed("raider", "raider_basic", "[0, 0, -10]")}));
    t.Step();
    GateOpenCloseController& leaf = t.Get<GateOpenCloseController>("Leaf");
    SceneObject& hero = t.Find("Hero");
    auto moveHero = [&](Vec3 to) {
        PutAt(hero, to);
        t.Step();
    };

    PutAt(t.Find("RaiderBasic"), {0, 0, 1});
    t.Step();
    EXPECT_FALSE(leaf.IsOpen()) << "raiders do not open it";

    moveHero({0, 0, 0});
    EXPECT_TRUE(leaf.IsOpen());
    EXPECT_TRUE(t.Get<Animator>("Swing").GetBool("IsOpen")) << "the open state is the animator's parameter";
    t.StepSeconds(1);
    EXPECT_GT(Child(t.Find("Swing"), "Panel").Transform().Position().z, 1.5f) << "swung open inwards";
    moveHero({0, 0, 10});
    EXPECT_FALSE(leaf.IsOpen());

    leaf.AutoOpenOff();
    moveHero({0, 0, 0});
    EXPECT_FALSE(leaf.IsOpen());
    leaf.AutoOpenOn();
    t.Step(3);
    EXPECT_FALSE(leaf.IsOpen()) << "a hero already inside must leave and come back";
    moveHero({0, 0, 10});
    moveHero({0, 0, 0});
    EXPECT_TRUE(leaf.IsOpen());
    leaf.Close();
    t.StepSeconds(1);
    EXPECT_NEAR(Child(t.Find("Swing"), "Panel").Transform().Position().z, 0, 1e-3f) << "and shut";
}

}  // namespace
}  // namespace th
