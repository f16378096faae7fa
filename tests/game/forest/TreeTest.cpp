/*
 * Follows a shipped tree through its cycle: pieces grow from the bottom up, a crown follows, blows
 * break the lowest piece, the last break fells the tree, and a cooldown leads to the next growth.
 * The tests step a scene holding one tree and compare what the tree lists with what stands under
 * it, since the two could drift apart. Growth begins on the first frame after loading, and with
 * half-second pauses the crown of a tree of n pieces comes (n + 1) * 0.5 seconds later, so tests
 * that need a grown tree step a few seconds before they strike.
 */
#include "game/forest/Tree.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ForestFixtures.h"
#include "game/forest/DestroyInTime.h"
#include "game/forest/Trunk.h"
#include "platform/core/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/MeshView.h"

namespace th {
namespace {

// A quarter has an exact float value, so times summed from these frames can be compared with ==
// and a cooldown can reach exactly 0.
constexpr float kQuarter = 0.25f;

// One shipped tree, "Tree", turned about y so that its spawn point's rotation shows on the
// pieces; `settings` go to its Tree.
struct Grove {
    // Without settings no "set" is written and the tree keeps its template's values. The seed goes
    // to the engine, so a test that depends on random draws can pick its own.
    explicit Grove(const std::string& settings = "", std::uint64_t seed = 1) : t(seed) {
        t.Load(ForestScene(
            {R"({"template": "tree", "name": "Tree", "position": [3, 0, -2], "rotation": [0, 30, 0])" +
             (settings.empty() ? std::string() : R"(, "set": {"Tree": {)" + settings + "}}") + "}"}));
    }
    Tree& tree() { return t.Get<Tree>("Tree"); }
    // The pieces standing under the tree, whether the tree still lists them or not.
    std::vector<SceneObject*> Pieces() {
        std::vector<SceneObject*> pieces;
        for (th::Transform* child : t.Find("Tree").Transform().Children()) {
            // A broken piece can still be among the children while its removal is pending, so such
            // a piece does not count as standing.
            if (child->Object().GetComponent<Trunk>() && !child->Object().IsRemovalPending()) {
                pieces.push_back(&child->Object());
            }
        }
        return pieces;
    }
    std::vector<Ref<SceneObject>> ListedPieces() {
        std::vector<Ref<SceneObject>> pieces;
        for (const Ref<Trunk>& trunk : tree().Trunks()) {
            // An entry whose piece is gone turns into an empty Ref, which keeps the indices in
            // step with the tree's own list.
            pieces.emplace_back(trunk ? &trunk->Object() : nullptr);
        }
        return pieces;
    }
    void Blows(const std::vector<float>& blows) {
        for (float damage : blows) {
            tree().TakeDamage(damage);
        }
    }
    bool ColliderOn() { return t.Find("Tree").GetComponent<Collider>()->IsEnabled(); }

    TestEngine t;
};

TEST(Tree, GrowsPieceByPieceAboveItsSpawnPointAndTheCrownTwoPausesAfterTheLast) {
    Grove g(R"("_minSize": 4, "_maxSize": 4)");
    // Held before the first step, because that step removes it.
    Ref<SceneObject> preview(&g.t.Find("Preview"));
    const th::Transform& point = g.t.Find("SpawnPoint").Transform();

    std::vector<float> pieceTimes;
    float crownTime = -1;
    // Sixteen quarter-second frames reach 3.75 s, past the crown at 2.5 s, so a surplus fifth
    // piece would show up in the times too.
    for (int frame = 0; frame < 16; ++frame) {
        g.t.Step(1, kQuarter);
        const float sinceGrowth = static_cast<float>(frame) * kQuarter;  // it began on the first frame
        // A piece gets the time of the frame that first shows it; two pieces in one frame would
        // give the same time twice and fail the comparison below.
        while (pieceTimes.size() < g.Pieces().size()) {
            pieceTimes.push_back(sinceGrowth);
        }
        if (crownTime < 0 && g.tree().Krone()) {
            crownTime = sinceGrowth;
        }
    }
    EXPECT_FALSE(preview) << "the preview goes on the first frame";
    EXPECT_EQ(pieceTimes, (std::vector<float>{0, 0.5f, 1, 1.5f}));
    EXPECT_EQ(crownTime, 2.5f);

    const std::vector<SceneObject*> pieces = g.Pieces();
    ASSERT_EQ(g.tree().Trunks().size(), 4u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(&g.tree().Trunks()[i]->Object(), pieces[i]) << "listed lowest first";
        // Pieces stand 2 apart, so the fourth is 6 above the spawn point and the crown, in the
        // place of a fifth, is 8 above it.
        const Vec3 expected = point.Position() + Vec3{0, 2.0f * static_cast<float>(i), 0};
        EXPECT_LT(Distance(pieces[i]->Transform().Position(), expected), 1e-4f) << "piece " << i;
        EXPECT_NEAR(Dot(pieces[i]->Transform().Rotation(), point.Rotation()), 1, 1e-5f);
    }
    const th::Transform& crown = g.tree().Krone()->Transform();
    EXPECT_EQ(crown.Parent(), &g.t.Find("Tree").Transform());
    EXPECT_LT(Distance(crown.Position(), point.Position() + Vec3{0, 8, 0}), 1e-4f);
    EXPECT_NEAR(Dot(crown.Rotation(), point.Rotation()), 1, 1e-5f);
    EXPECT_TRUE(g.ColliderOn());
    EXPECT_FALSE(g.tree().IsDeath());
    EXPECT_TRUE(g.tree().IsEnemy());
    EXPECT_EQ(g.tree().GetPosition(), (Vec3{3, 0, -2}));
}

// Blows struck within one frame on a tree of four pieces, and the number of pieces that must be
// left.
struct BlowCase {
    const char* what;
    std::vector<float> blows;
    std::size_t piecesLeft;
};

TEST(Tree, ABlowBreaksAtMostOnePieceAndAlwaysTheLowest) {
    // A piece has 2 hit points and damage beyond them is lost. In {1, 0.5, 0.5, 1, 1} the first
    // three blows add up to 2 and break the lowest piece, the last two break the next, and two of
    // the four are left.
    const BlowCase cases[] = {
        {"a blow equal to the piece's hit points breaks it", {2}, 3},
        {"the next piece starts with full hit points", {2, 1.5f}, 3},
        {"each piece takes its own hit points", {2, 2}, 2},
        {"one blow of 100 breaks one piece", {100}, 3},
        {"worn down to exactly 0 breaks", {1.5f, 0.5f}, 3},
        {"short of 0 stands", {1.9f}, 4},
        {"blows wear the same piece down", {1, 0.5f, 0.5f, 1, 1}, 2},
        {"the last piece fells the tree", {100, 100, 100, 100}, 0},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        Grove g(R"("_minSize": 4, "_maxSize": 4)");
        // The crown comes at 2.5 s, so after three seconds no growth is under way when the blows
        // fall.
        g.t.StepSeconds(3, kQuarter);
        const std::vector<Ref<SceneObject>> grown = g.ListedPieces();
        std::vector<Vec3> places;
        for (const Ref<SceneObject>& piece : grown) {
            places.push_back(piece->Transform().Position());
        }

        g.Blows(c.blows);
        // The broken pieces must be gone by the end of this frame, which the checks of the Refs
        // below rely on.
        g.t.Step(1, kQuarter);
        EXPECT_EQ(g.tree().Trunks().size(), c.piecesLeft);
        EXPECT_EQ(g.Pieces().size(), c.piecesLeft);
        // The list runs from the lowest piece up, so with two broken, indices 0 and 1 must be gone
        // while 2 and 3 stand.
        const std::size_t broken = grown.size() - c.piecesLeft;
        for (std::size_t i = 0; i < grown.size(); ++i) {
            EXPECT_EQ(static_cast<bool>(grown[i]), i >= broken) << "piece " << i;
            if (grown[i]) {
                EXPECT_EQ(grown[i]->Transform().Position(), places[i])
                    << "the pieces above keep their places";
            }
        }
        // A blow logs one line whether or not it breaks a piece.
        EXPECT_EQ(g.t.Log().Count("Take Damage"), c.blows.size());
        EXPECT_EQ(g.tree().IsDeath(), c.piecesLeft == 0);
    }
}

TEST(Tree, FelledItIsNoTargetItsCrownGoesASecondLaterAndBlowsOnItAreIgnored) {
    Grove g(R"("_minSize": 2, "_maxSize": 2)");
    // A tree of two pieces has its crown after 1.5 s.
    g.t.StepSeconds(2);
    Ref<SceneObject> crown(g.tree().Krone());
    ASSERT_TRUE(crown);

    g.Blows({5, 5});
    EXPECT_TRUE(g.tree().IsDeath()) << "at once";
    EXPECT_FALSE(g.ColliderOn());
    // Felling does not remove the crown at once; it carries a one-second timer that does so.
    ASSERT_NE(crown->GetComponent<DestroyInTime>(), nullptr);
    EXPECT_EQ(crown->GetComponent<DestroyInTime>()->lifeTime, 1);
    g.Blows({5});
    // Still two lines: the blow on the felled tree was not logged.
    EXPECT_EQ(g.t.Log().Count("Take Damage"), 2u);

    // 0.95 s is just short of the crown's second and 1.1 s is past it; the tree itself stays
    // felled through its cooldown of 30 s.
    g.t.StepSeconds(0.95f);
    EXPECT_TRUE(crown);
    g.t.StepSeconds(0.15f);
    EXPECT_FALSE(crown);
    EXPECT_TRUE(g.tree().IsDeath());
}

// A cooldown, the frame length it is counted down in, and how many frames it keeps the tree
// felled.
struct RegrowthCase {
    float cooldown;
    float frameTime;
    int felledFrames;  // frames after felling that still find it felled
};

TEST(Tree, ItRegrowsOnTheFirstFrameThatFindsTheCooldownBelowZero) {
    // A cooldown of 1 in quarter-second frames leaves 0.75, 0.5, 0.25, 0 and then -0.25, so the
    // fifth frame regrows the tree; a cooldown of 0 is below zero after the first.
    const RegrowthCase cases[] = {
        {1, kQuarter, 4},  // 0 left after the fourth frame is not below 0
        {2, 0.5f, 4},
        {0, kQuarter, 0},
    };
    for (const RegrowthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cooldown " << c.cooldown << " frames of " << c.frameTime);
        Grove g(R"("_respawnCooldown": )" + std::to_string(c.cooldown));
        g.t.StepSeconds(3, c.frameTime);
        // The size is drawn from 1 to 4, so four blows fell whatever grew; the blows left over are
        // ignored.
        g.Blows({100, 100, 100, 100});
        ASSERT_TRUE(g.tree().IsDeath());
        for (int frame = 1; frame <= c.felledFrames; ++frame) {
            g.t.Step(1, c.frameTime);
            ASSERT_TRUE(g.tree().IsDeath()) << "frame " << frame;
        }
        g.t.Step(1, c.frameTime);
        EXPECT_FALSE(g.tree().IsDeath());
        EXPECT_TRUE(g.ColliderOn());
        EXPECT_EQ(g.tree().Trunks().size(), 1u) << "the new growth's first piece comes at once";
        EXPECT_EQ(g.tree().Krone(), nullptr);
    }
}

// Each growth draws its size (both ends of the range included) and its crown variant anew.
TEST(Tree, EveryGrowthDrawsANewSizeAndCrownVariant) {
    Grove g(R"("_respawnCooldown": 0.5)", 5);
    std::set<std::size_t> sizes;
    std::set<MeshShape> crowns;
    for (int growth = 0; growth < 40; ++growth) {
        // Long enough for the largest size, whose crown comes after 2.5 s, so the number of pieces
        // is final when it is read.
        g.t.StepSeconds(3, kQuarter);
        sizes.insert(g.tree().Trunks().size());
        ASSERT_NE(g.tree().Krone(), nullptr);
        crowns.insert(g.tree().Krone()->GetComponent<MeshView>()->Shape());
        g.Blows({100, 100, 100, 100});
        ASSERT_TRUE(g.tree().IsDeath());
        // The cooldown of 0.5 goes to 0.25, 0 and -0.25, so the third quarter-second frame starts
        // the next growth.
        g.t.StepSeconds(0.75f, kQuarter);
        ASSERT_FALSE(g.tree().IsDeath());
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(crowns, (std::set<MeshShape>{MeshShape::Sphere, MeshShape::Cone}));
}

// A felled tree gains no piece and no crown from a growth still under way, and one felled
// before its crown appeared has no crown to hand over; its next growth runs whole.
TEST(Tree, FellingMidGrowthStopsTheGrowth) {
    struct Case {
        float fellAfter;  // seconds into the growth
        std::size_t piecesStanding;
    };
    // Pieces come at 0, 0.5, 1 and 1.5 s, so the tree is felled after its first piece, after its
    // second, and between the last piece and the crown at 2.5 s.
    for (const Case& c : {Case{0, 1}, Case{0.5f, 2}, Case{1.6f, 4}}) {
        SCOPED_TRACE(testing::Message() << "felled " << c.fellAfter << " s into the growth");
        Grove g(R"("_minSize": 4, "_maxSize": 4, "_respawnCooldown": 5)");
        g.t.Step(1, kQuarter);
        g.t.StepSeconds(c.fellAfter, kQuarter);
        ASSERT_EQ(g.Pieces().size(), c.piecesStanding);
        g.Blows(std::vector<float>(c.piecesStanding, 100));
        ASSERT_TRUE(g.tree().IsDeath());

        // Four seconds would have finished the interrupted growth, yet they stay below the
        // cooldown of 5, so a piece or crown appearing here could only be left over from it.
        g.t.StepSeconds(4, kQuarter);
        EXPECT_TRUE(g.Pieces().empty());
        EXPECT_EQ(g.tree().Krone(), nullptr);
        EXPECT_EQ(g.t.Find("Tree").Transform().Children().size(), 1u) << "only the spawn point is left";

        // 4 + 1.25 = 5.25 s passes the cooldown of 5, and 2.5 s more bring the new growth to its
        // crown.
        g.t.StepSeconds(1.25f + 2.5f, kQuarter);
        EXPECT_FALSE(g.tree().IsDeath());
        EXPECT_EQ(g.Pieces().size(), 4u);
        EXPECT_NE(g.tree().Krone(), nullptr);
    }
}

// Settings that load without an error, the warning they must log, and the pieces and crown that
// grow all the same.
struct BadSettingCase {
    const char* settings;
    const char* warning;
    std::size_t pieces;
    bool crown;
};

// The loader cannot judge these; the tree says what is wrong once and still grows.
TEST(Tree, SettingsItCannotUseAreReportedAndItGrowsWhatItCan) {
    const BadSettingCase cases[] = {
        {R"("_minSize": 0, "_maxSize": 0)", "Tree on Tree: _minSize must be at least 1; using 1", 1, true},
        {R"("_kronePrefabs": [], "_minSize": 2, "_maxSize": 2)", "Tree on Tree: _kronePrefabs is empty", 2,
         false},
        {R"("_trunkPrefab": "krone_round", "_minSize": 2, "_maxSize": 2)",
         "Tree on Tree: template krone_round has no Trunk", 0, true},
    };
    for (const BadSettingCase& c : cases) {
        SCOPED_TRACE(c.settings);
        Grove g(c.settings);
        g.t.StepSeconds(3);
        EXPECT_TRUE(g.t.Log().Contains(c.warning));
        EXPECT_EQ(g.tree().Trunks().size(), c.pieces);
        EXPECT_EQ(g.tree().Krone() != nullptr, c.crown);
        // These cases grow at most two pieces, so two blows are enough; the tree without a single
        // piece must count as felled after them as well.
        g.Blows({100, 100});
        EXPECT_TRUE(g.tree().IsDeath());
        g.t.StepSeconds(2);
    }
}

}  // namespace
}  // namespace th
