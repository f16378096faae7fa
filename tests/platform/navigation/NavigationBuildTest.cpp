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
    EXPECT_FALSE(navigation.FindNearestPoint({0, 0, 0}, onMesh)) << "the block's ground is not walkable";
    EXPECT_GT(navigation.PathLength({-5, 0, 0}, {5, 0, 0}), 10) << "the path goes round the block";
    EXPECT_TRUE(Warnings(t).empty());
}

// Settings no mesh can be built with are refused with the scene, naming the setting.
TEST(NavigationBuild, ImpossibleSettingsRefuseTheScene) {
    struct Case {
        std::string navigation;
        std::string named;
    };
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

// Settings that only fail on the scene's ground (too many tiles for its extent): one warning
// saying why, no crash, agents stand.
TEST(NavigationBuild, AMeshTooLargeForItsSettingsWarnsOnceAndAgentsStandStill) {
    TestEngine t;
    t.Load(Scene({Ground(), Agent("Walker", "[0, 0, 0]")}, R"({"cellSize": 0.01, "tileCells": 8})"));
    t.Get<NavAgent>("Walker").SetDestination({5, 0, 0});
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
