/*
 * Checks world and local poses of a parent and child transform, the rules for changing parents,
 * turning and moving along own axes, and the seeded random source. The transform tests share a
 * fixture that creates two unrelated objects in a new engine; each test links them itself.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"
#include "support/TestEngine.h"

namespace th {
namespace {

class Transforms : public ::testing::Test {
protected:
    TestEngine t;
    Transform& parent = t.engine.CreateObject("Parent").Transform();
    Transform& child = t.engine.CreateObject("Child").Transform();
};

TEST_F(Transforms, WorldPoseFollowsTheParentChain) {
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quat::AngleAxis(90, Vec3::Up()));
    parent.SetLocalScale({2, 2, 2});
    // With false the child keeps its local values and takes on the parent's turn; keeping the
    // world pose would leave its forward at (0, 0, 1).
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12,
    // 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
}

TEST_F(Transforms, ReparentAndDetachKeepTheWorldPose) {
    parent.SetPosition({5, 1, -3});
    parent.SetRotation(Quat::AngleAxis(45, Vec3::Up()));
    child.SetPosition({1, 2, 3});
    ASSERT_TRUE(child.SetParent(&parent));
    ExpectNear(child.Position(), {1, 2, 3});
    parent.SetPosition({6, 1, -3});
    ExpectNear(child.Position(), {2, 2, 3});
    ASSERT_TRUE(child.SetParent(nullptr));
    ExpectNear(child.Position(), {2, 2, 3});
    EXPECT_TRUE(parent.Children().empty());
}

TEST_F(Transforms, AParentInsideTheOwnSubtreeIsRefused) {
    ASSERT_TRUE(child.SetParent(&parent));
    EXPECT_FALSE(parent.SetParent(&child));
    EXPECT_FALSE(parent.SetParent(&parent));
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST_F(Transforms, LookRotateTowardsAndTranslateAlongOwnAxes) {
    child.LookAt({0, 0, -5});
    ExpectNear(child.Forward(), {0, 0, -1});
    // Forward is now -Z, so 2 along the own axis gives z = -2; a move along world axes would give
    // +2.
    child.Translate({0, 0, 2});
    ExpectNear(child.Position(), {0, 0, -2});

    Quat from = Quat::Identity();
    Quat to = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30)), 30, 1e-2f);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 400), to), 0, 1e-2f) << "never overshoots";
}

TEST(RandomSource, SameSeedSameNumbersAndRangesHoldTheirEnds) {
    RandomSource a(42), b(42);
    bool sawMin = false, sawMaxInclusive = false;
    for (int i = 0; i < 2000; ++i) {
        int half = a.Range(0, 3);
        EXPECT_EQ(half, b.Range(0, 3));
        EXPECT_GE(half, 0);
        EXPECT_LT(half, 3);
        int closed = a.RangeInclusive(1, 2);
        // The result is dropped, but b must make the same draws as a in the same order, or the
        // next comparison would fail.
        b.RangeInclusive(1, 2);
        sawMin |= closed == 1;
        sawMaxInclusive |= closed == 2;
        float real = a.Range(-1.0f, 1.0f);
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(real, -1.0f);
        EXPECT_LE(real, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxInclusive);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
}  // namespace th
