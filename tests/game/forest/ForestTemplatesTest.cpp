// The shipped forest templates, loaded through the real scene loader as every scene imports
// them, so a renamed field or a broken reference in the file fails here first.

#include <gtest/gtest.h>

#include "ForestFixtures.h"
#include "game/combat/ArmyFixtures.h"
#include "game/forest/AddResLog.h"
#include "game/forest/GoldMoney.h"
#include "game/forest/Tree.h"
#include "game/forest/Trunk.h"
#include "game/forest/Wood.h"
#include "platform/core/DebugLog.h"
#include "platform/physics/RigidBody.h"

namespace th {
namespace {

TEST(ForestTemplates, TheFileStandsOnItsOwnAndEveryTemplateComesToLifeQuietly) {
    TestEngine t;
    t.Load(R"({"import": [")" + std::string(TH_SOURCE_DIR) +
           R"(/assets/templates/forest.json"], "objects": [)" + Floor() + "]}");
    struct Expected {
        const char* name;
        bool (*has)(const SceneObject&);
    };
    const Expected templates[] = {
        {"tree", [](const SceneObject& o) { return o.GetComponent<Tree>() != nullptr; }},
        {"trunk", [](const SceneObject& o) { return o.GetComponent<Trunk>() != nullptr; }},
        {"krone_round", [](const SceneObject& o) { return o.Components().size() > 0; }},
        {"krone_pine", [](const SceneObject& o) { return o.Components().size() > 0; }},
        {"wood", [](const SceneObject& o) { return o.GetComponent<Wood>() && o.GetComponent<RigidBody>(); }},
        {"coin",
         [](const SceneObject& o) { return o.GetComponent<GoldMoney>() && o.GetComponent<RigidBody>(); }},
        {"wood_label", [](const SceneObject& o) { return o.GetComponent<AddResLog>() != nullptr; }},
    };
    for (const Expected& e : templates) {
        SCOPED_TRACE(e.name);
        SceneObject& copy = CopyTemplate(t, e.name, {0, 1, 0});
        EXPECT_TRUE(e.has(copy)) << "on the template's root";
    }
    t.StepSeconds(3);
    EXPECT_TRUE(t.Log().Lines().empty()) << t.Log().Lines().front();
}

// The tree keeps the defaults (1 to 4 pieces of 2 hit points, half-second pauses, 2 units
// apart, a 30-second cooldown); a level changes them with "set".
TEST(ForestTemplates, TheTreeKeepsItsDefaultsAndRegrowsThirtySecondsAfterFelling) {
    TestEngine t;
    t.Load(ForestScene({PlacedTree("Tree", "[0, 0, 0]")}));
    t.StepSeconds(3);
    Tree& tree = t.Get<Tree>("Tree");
    const std::size_t size = tree.Trunks().size();
    ASSERT_GE(size, 1u);
    ASSERT_LE(size, 4u);
    for (std::size_t blow = 0; blow < size; ++blow) {
        tree.TakeDamage(1.99f);
        ASSERT_EQ(tree.Trunks().size(), size - blow) << "2 hit points a piece";
        tree.TakeDamage(0.01f);
    }
    ASSERT_TRUE(tree.IsDeath());
    t.StepSeconds(29.9f);
    EXPECT_TRUE(tree.IsDeath());
    t.StepSeconds(0.2f);
    EXPECT_FALSE(tree.IsDeath());
}

}  // namespace
}  // namespace th
