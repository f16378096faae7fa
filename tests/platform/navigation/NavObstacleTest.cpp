#include "platform/navigation/NavObstacle.h"

#include <gtest/gtest.h>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationScenes.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A wall across the whole ground at x = 0 with one gap, three units wide, around z = 0; the
// plug, switched off at the start, is an obstacle box that fills the gap.
std::string WallWithAGap() {
    return Scene({Ground("[20, 1, 20]"), Block("WallNorth", "[0, 1, 6]", "[1, 2, 9]"),
                  Block("WallSouth", "[0, 1, -6]", "[1, 2, 9]"),
                  R"({"name": "Plug", "position": [0, 1, 0], "active": false,
                      "components": [{"type": "NavObstacle", "size": [1, 2, 3.4]}]})",
                  Agent("Walker", "[-6, 0, 0]")});
}

TEST(NavObstacle, SwitchedOnClosesAGapAgentsThenCannotPassAndSwitchedOffOpensIt) {
    TestEngine t;
    t.Load(WallWithAGap());
    NavigationWorld& navigation = t.engine.Navigation();
    SceneObject& plug = t.Find("Plug");
    NavAgent& agent = t.Get<NavAgent>("Walker");
    th::Transform& walker = t.Find("Walker").Transform();
    const Vec3 west{-6, 0, 0}, east{6, 0, 0};
    ASSERT_GT(navigation.PathLength(west, east), 0) << "the premise: the gap is open";

    plug.SetActive(true);
    t.Step();
    EXPECT_TRUE(plug.GetComponent<NavObstacle>()->IsCarving());
    EXPECT_LT(navigation.PathLength(west, east), 0);
    agent.SetDestination(east);
    t.StepSeconds(6);
    EXPECT_LT(walker.Position().x, -0.5f) << "the walker stays on its side of the wall";

    plug.SetActive(false);
    t.Step();
    EXPECT_FALSE(plug.GetComponent<NavObstacle>()->IsCarving());
    EXPECT_GT(navigation.PathLength(west, east), 0);
    t.StepSeconds(6);
    EXPECT_LT(Distance(walker.Position(), east), 0.3f);
}

// The plug closes the gap under an agent already walking through it: it is turned back.
TEST(NavObstacle, CarvingAfterAPathWasPlannedStopsTheAgentAtTheWall) {
    TestEngine t;
    t.Load(WallWithAGap());
    t.Get<NavAgent>("Walker").SetDestination({6, 0, 0});
    t.StepSeconds(0.5f);
    t.Find("Plug").SetActive(true);
    t.StepSeconds(6);
    EXPECT_LT(t.Find("Walker").Transform().Position().x, -0.5f);
}

// Asked for the middle of the gap while it is plugged, the walker is kept at the plug's edge;
// when the plug goes it walks on to the point it asked for.
TEST(NavObstacle, ADestinationKeptOutsideAnObstacleIsRestoredWhenItGoes) {
    TestEngine t;
    t.Load(WallWithAGap());
    t.Find("Plug").SetActive(true);
    t.Step();
    NavAgent& agent = t.Get<NavAgent>("Walker");
    agent.SetDestination({0, 0, 0});
    EXPECT_LT(agent.Destination().x, -0.9f) << "kept on the walker's side of the plug";
    t.StepSeconds(4);
    t.Find("Plug").SetActive(false);
    t.StepSeconds(3);
    EXPECT_LT(Distance(t.Find("Walker").Transform().Position(), {0, 0, 0}), 0.3f);
}

// A long thin obstacle turned about the vertical carves along its turned length only.
TEST(NavObstacle, CarvesItsFootprintTurnedWithItsObject) {
    struct Case {
        float yaw;
        Vec3 covered, open;
    };
    for (Case c : {Case{45, {2, 0, 2}, {2, 0, -2}}, Case{-45, {2, 0, -2}, {2, 0, 2}},
                   Case{90, {3, 0, 0}, {0, 0, 3}}}) {
        SCOPED_TRACE(testing::Message() << "turned " << c.yaw);
        TestEngine t;
        t.Load(Scene({Ground(), R"({"name": "Bar", "position": [0, 1, 0], "rotation": [0, )" +
                                    std::to_string(c.yaw) +
                                    R"(, 0], "components": [{"type": "NavObstacle", "size": [1, 2, 9]}]})"}));
        Vec3 onMesh;
        EXPECT_FALSE(t.engine.Navigation().FindNearestPoint(c.covered, onMesh) &&
                     Distance(onMesh, c.covered) < 0.5f);
        ASSERT_TRUE(t.engine.Navigation().FindNearestPoint(c.open, onMesh));
        EXPECT_LT(Distance(onMesh, c.open), 0.05f);
    }
}

}  // namespace
}  // namespace th
