/*
 * Loads small scenes into a test engine and checks what becomes of their navigation mesh: built,
 * refused with the scene, or given up with a warning. The refusal tests read the error text from
 * LoadError and then check that no root object is left behind. The others let Load succeed and
 * query the engine's NavigationWorld, where a negative path length means that no path exists.
 * Warnings picks the log lines that tell a clean build from a failed one.
 */
#include "platform/navigation/NavigationWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationScenes.h"
#include "support/TestEngine.h"

namespace th {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Returns copies, so lines logged later do not show up in the result. The begin and end iterators
// come from two separate calls, which is valid only while Lines() returns a reference to one
// container.
std::vector<std::string> Warnings(TestEngine& t) {
    std::vector<std::string> warnings;
    std::copy_if(t.Log().Lines().begin(), t.Log().Lines().end(), std::back_inserter(warnings),
                 [](const std::string& line) { return line.starts_with("warning: "); });
    return warnings;
}

TEST(NavigationBuild, BuildsFromTheSceneGroundWhenTheSceneLoads) {
    TestEngine t;
    t.Load(Scene({Ground(), Block("Block", "[0, 1, 0]", "[4, 2, 4]")}));
    NavigationWorld& navigation = t.engine.Navigation();
    ASSERT_TRUE(navigation.IsBuilt());
    Vec3 onMesh;
    EXPECT_TRUE(navigation.FindNearestPoint({5, 0, 5}, onMesh));
    // The block spans -2 to 2 on x and z, so its centre is two units from the nearest open ground,
    // beyond the reach of this search.
    EXPECT_FALSE(navigation.FindNearestPoint({0, 0, 0}, onMesh)) << "the block's ground is not walkable";
    // The straight distance is exactly 10, so only a detour can be longer.
    EXPECT_GT(navigation.PathLength({-5, 0, 0}, {5, 0, 0}), 10) << "the path goes round the block";
    EXPECT_TRUE(Warnings(t).empty());
}

// Settings no mesh can be built with are refused with the scene, naming the setting.
TEST(NavigationBuild, ImpossibleSettingsRefuseTheScene) {
    struct Case {
        std::string navigation;
        std::string named;
    };
    // The bounds case is inverted on x alone (0 to -1), so one bad axis is enough for refusal.
    const Case cases[] = {
        {R"({"cellSize": 0})", "cellSize"},
        {R"({"tileCells": 4000})", "tileCells"},
        {R"({"agentHeight": -1})", "agentHeight"},
        {R"({"boundsMin": [0, 0, 0], "boundsMax": [-1, 5, 5]})", "boundsMax"},
        {R"({"maxAgents": 0})", "maxAgents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.navigation);
        TestEngine t;
        const std::string error = t.LoadError(Scene({Ground(), Agent("Walker", "[0, 0, 0]")}, c.navigation));
        EXPECT_THAT(error, HasSubstr("test.scene.json: /navigation: "));
        EXPECT_THAT(error, HasSubstr(c.named));
        EXPECT_TRUE(t.engine.Roots().empty()) << "nothing of the refused scene is built";
    }
}

// An obstacle or an agent larger than the navigation covers would have the tile cache and the
// crowd visit every tile it spans, for minutes: the scene is refused at the field to blame.
TEST(NavigationBuild, ObstaclesAndAgentsLargerThanTheNavigationHoldsRefuseTheScene) {
    // The field at is the JSON path of the field to blame; its index is 1 because the ground is
    // object 0.
    struct Case {
        std::string object;
        std::string navigation;
        std::string at;
        std::string problem;
    };
    // These bounds are 200000 m wide, so an obstacle of 2e5 passes the width check and reaches the
    // tile limit: about 16667 tiles of 12 m a side, far over 4096.
    const std::string wideBounds = R"({"boundsMin": [-1e5, -2, -1e5], "boundsMax": [1e5, 10, 1e5]})";
    const Case cases[] = {
        {R"({"components": [{"type": "NavObstacle", "size": [1e5, 1, 2]}]})", "",
         "/objects/1/components/0/size",
         "the obstacle is 100000 x 2 m across, wider than the navigation bounds (120 x 120 m)"},
        {R"({"scale": [1, 1, 1e6], "components": [{"type": "NavObstacle"}]})", "",
         "/objects/1/components/0/size", "the obstacle as its object scales it is 1 x 1e+06 m across"},
        {R"({"components": [{"type": "NavAgent", "radius": 1e5}]})", "", "/objects/1/components/0/radius",
         "the agent is 200000 x 200000 m across, wider than the navigation bounds"},
        {R"({"components": [{"type": "NavObstacle", "size": [2e5, 1, 2e5]}]})", wideBounds,
         "/objects/1/components/0/size", "more than the 4096 tiles of 12 x 12 m a navigation mesh holds"},
        {R"({"template": "gate", "set": {"NavObstacle": {"size": [4, 1, 1e6]}}})", "",
         "/objects/1/set/NavObstacle/size", "wider than the navigation bounds"},
    };
    const std::string templates =
        R"(, "templates": {"gate": {"components": [{"type": "NavObstacle", "size": [4, 2, 1]}]}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        TestEngine t;
        std::string scene = Scene({Ground(), c.object}, c.navigation);
        // Goes in just before the last character, so Scene must end with its closing brace and
        // nothing after it. The leading comma in the inserted text joins it to the preceding
        // members.
        scene.insert(scene.size() - 1, templates);
        const std::string error = t.LoadError(scene);
        EXPECT_THAT(error, StartsWith("test.scene.json: " + c.at + ": "));
        EXPECT_THAT(error, HasSubstr(c.problem));
        EXPECT_TRUE(t.engine.Roots().empty());
    }
}

// Up to the limits the pieces are welcome: as wide as the bounds, and taller than them.
TEST(NavigationBuild, AnObstacleAsWideAsTheBoundsLoadsAndCarves) {
    TestEngine t;
    t.Load(
        Scene({Ground(), R"({"name": "Wall", "components": [{"type": "NavObstacle", "size": [12, 50, 1]}]})"},
              R"({"boundsMin": [-6, -2, -6], "boundsMax": [6, 10, 6]})"));
    t.Step();
    // Without a built mesh, the missing path below would prove nothing about the wall.
    ASSERT_TRUE(t.engine.Navigation().IsBuilt());
    EXPECT_LT(t.engine.Navigation().PathLength({0, 0, -4}, {0, 0, 4}), 0)
        << "the wall cuts the ground in two";
}

// Settings that only fail on the scene's ground (too many tiles for its extent): one warning
// saying why, no crash, agents stand.
TEST(NavigationBuild, AMeshTooLargeForItsSettingsWarnsOnceAndAgentsStandStill) {
    TestEngine t;
    // A tile is 8 x 0.01 = 0.08 m wide, so even a 10 m square would need 125 x 125 = 15625 tiles.
    t.Load(Scene({Ground(), Agent("Walker", "[0, 0, 0]")}, R"({"cellSize": 0.01, "tileCells": 8})"));
    t.Get<NavAgent>("Walker").SetDestination({5, 0, 0});
    // Several steps are run so that a warning repeated on each update would break the count of
    // one.
    t.Step(10);
    EXPECT_FALSE(t.engine.Navigation().IsBuilt());
    const std::vector<std::string> warnings = Warnings(t);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("navigation mesh not built"));
    EXPECT_THAT(warnings[0], HasSubstr("tiles"));
    EXPECT_EQ(t.Get<NavAgent>("Walker").Velocity(), Vec3::Zero());
    EXPECT_EQ(t.Find("Walker").Transform().Position(), Vec3::Zero());
}

}  // namespace
}  // namespace th
