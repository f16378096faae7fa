/*
 * Checks the counts of trees and pickups that a running scene adds to the engine's game report,
 * before and after a coin's flight ends, and in a scene that holds neither. The scenes load the
 * shipped templates, step the engine and read the report back through one helper.
 */
#include "game/forest/ForestReport.h"

#include <gtest/gtest.h>

#include <vector>

#include "ForestFixtures.h"
#include "game/forest/Tree.h"
#include "platform/core/Report.h"

namespace th {
namespace {

// treesStanding, treesFelled, pickupsLying, pickupsFlying as the engine reports them; -1 for a
// key left out.
std::vector<std::int64_t> ForestCounts(TestEngine& t) {
    const Report out = t.GameReport();
    std::vector<std::int64_t> counts;
    for (const char* key : {"treesStanding", "treesFelled", "pickupsLying", "pickupsFlying"}) {
        const Report* value = out.Find(key);
        // A value that is not an integer also comes back as -1, so a wrong type fails the
        // comparison just as a missing key does.
        counts.push_back(value && value->AsInt() ? *value->AsInt() : -1);
    }
    return counts;
}

TEST(ForestReport, CountsStandingAndFelledTreesAndLyingAndFlyingPickups) {
    TestEngine t;
    // Pieces that drop nothing, so felling adds no pickups to count.
    const std::string bare = R"({"Tree": {"_trunkPrefab": "bare_trunk", "_minSize": 1, "_maxSize": 1}})";
    t.Load(ForestScene(
        {PlacedCopy("tree", "A", "[-6, 0, 6]", bare), PlacedCopy("tree", "B", "[-6, 0, -6]", bare),
         PlacedCopy("tree", "C", "[6, 0, -6]", bare), Controller(), PlacedHero("[0, 0, 0]"),
         PlacedCopy("wood", "Far1", "[4, 0.12, 4]", R"({"Wood": {"_takeDelay": 0}})"),
         PlacedCopy("wood", "Far2", "[5, 0.12, 4]", R"({"Wood": {"_takeDelay": 0}})"),
         PlacedCopy("coin", "Near", "[0.8, 0.04, 0]",
                    R"({"GoldMoney": {"_takeDelay": 0, "_collectAnimDuration": 2}})")},
        R"("bare_trunk": {"name": "Bare", "components": [{"type": "Trunk",
                            "_woodResPrefab": "wood", "_goldMoneyResPrefab": "coin", "_minResCount": 0,
                            "_maxResCount": 0, "_dropGoldMoneyChance": 0}]})"));
    t.Step();
    // The sizes are fixed at 1, so the first frame has grown the whole trunk and one blow fells C.
    t.Get<Tree>("C").TakeDamage(100);
    // Near has no take delay and lies within the hero's reach, so the first frame took it and its
    // 2-second flight is still under way.
    EXPECT_EQ(ForestCounts(t), (std::vector<std::int64_t>{2, 1, 2, 1}));
    t.StepSeconds(2.5f);
    EXPECT_EQ(ForestCounts(t), (std::vector<std::int64_t>{2, 1, 2, 0})) << "the coin arrived and went";
}

TEST(ForestReport, SaysNothingInASceneWithoutTreesOrPickups) {
    TestEngine t;
    t.Load(ForestScene({}));
    t.Step();
    EXPECT_EQ(ForestCounts(t), (std::vector<std::int64_t>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace th
