/*
 * Checks what a trunk piece leaves behind when it is destroyed: how many pickups, of which kind,
 * where they start and how fast they are thrown. Loose pieces are placed without a tree and broken
 * directly, and the drops are read from the engine's component index. Since the scene holds no
 * other pickups, whatever the index lists came from the pieces.
 */
#include "game/forest/Trunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ForestFixtures.h"
#include "game/forest/GoldMoney.h"
#include "game/forest/Wood.h"
#include "platform/core/ComponentIndex.h"
#include "platform/physics/RigidBody.h"

namespace th {
namespace {

// Loose pieces of the shipped trunk template, "Piece0".., at (2, 1, 3) turned about y; `settings`
// go to their Trunk.
struct Chopping {
    // The pieces share one place and turn, so the test of the throw can compare the drops of
    // several pieces with one position. One frame runs before a piece is broken.
    Chopping(const std::string& settings, int count = 1) {
        std::vector<std::string> pieces;
        for (int i = 0; i < count; ++i) {
            pieces.push_back(R"({"template": "trunk", "name": "Piece)" + std::to_string(i) +
                             R"(", "position": [2, 1, 3], "rotation": [0, 40, 0], "set": {"Trunk": {)" +
                             settings + "}}}");
        }
        t.Load(ForestScene(pieces));
        t.Step();
    }
    // Breaks piece `i` and returns how many pickups it threw out.
    std::size_t Chop(int i) {
        // Drops join the index within the call that breaks the piece, with no step between. The
        // old size is kept as a number, so the drops of pieces broken earlier are not counted
        // again.
        const std::size_t before = Drops().size();
        t.Get<Trunk>("Piece" + std::to_string(i)).DestroyTrunk();
        return Drops().size() - before;
    }
    void ChopAll(int count) {
        for (int i = 0; i < count; ++i) {
            Chop(i);
        }
    }
    const std::vector<Pickup*>& Drops() { return t.engine.Index().All<Pickup>(); }
    int Count(bool gold) {
        return static_cast<int>(std::count_if(Drops().begin(), Drops().end(), [&](Pickup* p) {
            // A pickup that is not gold counts as wood.
            return (dynamic_cast<GoldMoney*>(p) != nullptr) == gold;
        }));
    }

    TestEngine t;
};

struct KindCase {
    float chance;
    int minWood;
    int minGold;
};

TEST(Trunk, EachDropIsGoldByItsOwnStrictDrawAgainstTheChanceAndWoodOtherwise) {
    // At chance 0 no draw may give gold and at 1 each must, so the split of the 40 is fixed. At
    // 0.5 about 20 of each are expected, and asking for 10 leaves room for uneven draws.
    const KindCase cases[] = {{0, 40, 0}, {0.5f, 10, 10}, {1, 0, 40}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance);
        Chopping chop(R"("_minResCount": 40, "_maxResCount": 40, "_dropGoldMoneyChance": )" +
                      std::to_string(c.chance));
        chop.ChopAll(1);
        EXPECT_EQ(chop.Drops().size(), 40u);
        EXPECT_GE(chop.Count(false), c.minWood);
        EXPECT_GE(chop.Count(true), c.minGold);
    }
}

TEST(Trunk, DropsACountFromItsRangeWithBothEndsAndGoes) {
    struct Case {
        int min;
        int max;
        std::set<std::size_t> counts;
    };
    const Case cases[] = {{0, 0, {0}}, {3, 3, {3}}, {1, 3, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // Twelve draws give a range of 1 to 3 the room to show all three counts; the set below
        // drops the repeats.
        constexpr int kPieces = 12;
        Chopping chop("\"_minResCount\": " + std::to_string(c.min) +
                          ", \"_maxResCount\": " + std::to_string(c.max) + R"(, "_dropGoldMoneyChance": 0.3)",
                      kPieces);
        std::vector<Ref<SceneObject>> pieces;
        std::set<std::size_t> counts;
        for (int i = 0; i < kPieces; ++i) {
            pieces.emplace_back(&chop.t.Find("Piece" + std::to_string(i)));
            counts.insert(chop.Chop(i));
        }
        EXPECT_EQ(counts, c.counts);
        // The broken pieces are gone after this frame, so their Refs are checked only now.
        chop.t.Step();
        for (const Ref<SceneObject>& piece : pieces) {
            EXPECT_FALSE(piece) << "a piece goes with or without drops";
        }
    }
}

// Every drop leaves from the piece as a top-level object, thrown 3 up and 0 to 30 along +x and +z.
TEST(Trunk, ThrowsEveryDropFromItsPlaceTowardsPositiveXAndZ) {
    Chopping chop(R"("_minResCount": 10, "_maxResCount": 10, "_dropGoldMoneyChance": 0.5)", 4);
    chop.ChopAll(4);
    const Quat turned = Quat::Euler({0, 40, 0});
    // Each starts at the opposite end of the range, so the speeds read below replace them. Four
    // pieces of 10 drops, with x and z for each drop, give 80 speeds.
    float slowest = 30;
    float fastest = 0;
    for (Pickup* drop : chop.Drops()) {
        const th::Transform& t = drop->Object().Transform();
        EXPECT_EQ(t.Parent(), nullptr);
        EXPECT_LT(Distance(t.Position(), {2, 1, 3}), 1e-5f);
        EXPECT_NEAR(Dot(t.Rotation(), turned), 1, 1e-5f);
        const Vec3 v = drop->GetComponent<RigidBody>()->Velocity();
        // No frame has run since the throw, so gravity has not yet changed the upward 3.
        EXPECT_FLOAT_EQ(v.y, 3);
        for (float across : {v.x, v.z}) {
            EXPECT_GE(across, 0);
            EXPECT_LE(across, 30);
            slowest = std::min(slowest, across);
            fastest = std::max(fastest, across);
        }
    }
    EXPECT_LT(slowest, 5) << "spread over the whole range";
    EXPECT_GT(fastest, 25);

    // After a second of flight no drop may lie behind the piece's place at x = 2, z = 3; the 0.05
    // allows for small shifts.
    chop.t.StepSeconds(1);
    for (Pickup* drop : chop.Drops()) {
        const Vec3 p = drop->Object().Transform().Position();
        EXPECT_GE(p.x, 2 - 0.05f);
        EXPECT_GE(p.z, 3 - 0.05f);
    }
}

}  // namespace
}  // namespace th
