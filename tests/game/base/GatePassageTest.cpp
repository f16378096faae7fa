// The gate's obstacle through the real navigation mesh: a wall across the ground whose only
// opening is the fort's gateway, a raider outside and the hero inside.

#include <gtest/gtest.h>

#include "BaseFixtures.h"
#include "game/base/Building.h"
#include "game/base/Fort.h"
#include "game/combat/EnemyController.h"
#include "platform/navigation/NavigationWorld.h"

namespace th {
namespace {

// Both halves use the same raider and target, so only the gate's fall can account for the way
// opening.
TEST(GatePassage, ARaiderCannotReachThePointBehindAStandingGateInAFightAndWalksThroughOnceItFalls) {
    TestEngine t;
    t.Load(BaseScene({Ground(), WallsBesideTheGateway(), Controller(),
                      Placed("fort", "fort", "[0, 0, 5]", R"({"Building": {"_startLevel": 1}})"),
                      Hero("[6, 0, 4]"), Placed("raider", "raider_basic", "[0, 0, -8]")}));
    t.Step();
    NavigationWorld& navigation = t.engine.Navigation();
    const Vec3 outside{0, 0, -8}, behind{6, 0, 4};
    // A length below zero stands for no path, as the check during the fight relies on.
    ASSERT_GT(navigation.PathLength(outside, behind), 0) << "the premise: in peace the gateway is open";

    Game(t).WaveStart();
    // The gate puts its obstacle up in its own frame, so the path is asked for only after this
    // step.
    t.Step();
    EXPECT_LT(navigation.PathLength(outside, behind), 0);
    EnemyController& raider = t.Get<EnemyController>("RaiderBasic");
    raider.SetTargetsList(std::make_shared<TargetList>(TargetList{DamageTakerOn(t.Find("Hero"))}));
    float nearest = 1e9f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        t.Step();
        nearest = std::min(nearest, Distance(raider.GetPosition(), behind));
        // The wall runs along z = 0, so a negative z is the outer side.
        ASSERT_LT(raider.GetPosition().z, 0) << "the raider stays outside, frame " << frame;
    }
    // The raider starts about 13.4 from the hero, and the middle of the gateway is about 7.2 from
    // him, so under 9 means it walked up to the gate.
    EXPECT_LT(nearest, 9) << "it came up to the gate";
    EXPECT_GT(nearest, 4);

    t.Get<Fort>("Fort").GetMainGate()->TakeDamage(1e6f);
    t.Step();
    EXPECT_GT(navigation.PathLength(outside, behind), 0) << "the next frame opens the way";
    // The raider keeps the target list it was given and finds the opened way without a new order.
    EXPECT_TRUE(StepUntil(t, 8, [&] { return Distance(raider.GetPosition(), behind) < 1.5f; }));
}

}  // namespace
}  // namespace th
