/*
 * Checks that StaticShapes hands out one shared shape per kind and size, whatever the centre, and
 * drops it once the last Use holding it is reset or overwritten.
 */
#include "platform/physics/StaticShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace th {
namespace {

WorldShape Capsule(float radius, float halfSegment, Vec3 center = {}) {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.radius = radius;
    shape.halfSegment = halfSegment;
    shape.center = center;
    return shape;
}

WorldShape Box(Vec3 halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = halfExtents;
    return shape;
}

TEST(StaticShapesTest, CollidersOfOneKindAndSizeShareOneShapeWhereverTheyStand) {
    StaticShapes shapes;
    StaticShapes::Use raider = shapes.Take(Capsule(0.36f, 0.54f, {1, 0, 2}));
    StaticShapes::Use other = shapes.Take(Capsule(0.36f, 0.54f, {-8, 0, 5}));
    EXPECT_EQ(raider.get(), other.get());

    // Each differs from the first in one thing Bullet is given.
    const std::vector<WorldShape> others = {Capsule(0.4f, 0.54f), Capsule(0.36f, 0.5f),
                                            Box({0.36f, 0.54f, 0}), Box({0.36f, 0.54f, 1})};
    // Holding each Use keeps its shape counted until the end of the test; one dropped inside the
    // loop would give its shape back.
    std::vector<StaticShapes::Use> uses;
    for (const WorldShape& shape : others) {
        uses.push_back(shapes.Take(shape));
        EXPECT_NE(uses.back().get(), raider.get());
    }
    // The loop compares only with the capsule, so the two boxes, alike but for a z half extent of
    // 0 and 1, are compared here.
    EXPECT_NE(uses[2].get(), uses[3].get());
    EXPECT_EQ(shapes.Count(), 1 + others.size());
}

TEST(StaticShapesTest, AShapeGoesWhenTheLastColliderGivesItBack) {
    StaticShapes shapes;
    StaticShapes::Use first = shapes.Take(Box({1, 2, 3}));
    StaticShapes::Use second = shapes.Take(Box({1, 2, 3}));
    first.reset();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_NE(second.get(), nullptr) << "still in use by the second";
    EXPECT_EQ(shapes.Count(), 1u);

    StaticShapes::Use moved = std::move(second);
    EXPECT_EQ(shapes.Count(), 1u);
    // Take runs before the assignment lets go of the old box, so the count goes from 1 to 2 and
    // back to 1.
    moved = shapes.Take(Box({1, 2, 4}));  // resized: the old size is given back
    EXPECT_EQ(shapes.Count(), 1u);
    moved.reset();
    EXPECT_EQ(shapes.Count(), 0u);
}

}  // namespace
}  // namespace th
