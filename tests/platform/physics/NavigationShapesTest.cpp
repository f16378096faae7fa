/*
 * Loads one scene that mixes colliders fit for the navigation mesh with ones that must stay out,
 * then checks the boxes the physics world collects from it. Three shapes remain, in scene order.
 * The other four objects each miss one condition: no navigation mark, a trigger, a disabled
 * collider, or a rigid body beside the collider.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Only enabled, solid colliders that stay put and are marked for it shape the navigation mesh.
TEST(NavigationShapes, MarkedStaticSolidCollidersReachTheMeshBuildAsBoxes) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [2, 1, 2],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10], "navigation": "walkable"}]},
        {"name": "Rock", "position": [3, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5, "center": [0, 0.5, 0], "navigation": "obstacle"}]},
        {"name": "Pillar", "position": [-3, 0, 0],
         "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 3, "navigation": "obstacle"}]},
        {"name": "Unmarked", "components": [{"type": "BoxCollider"}]},
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "navigation": "walkable"}]},
        {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false, "navigation": "obstacle"}]},
        {"name": "Crate", "components": [{"type": "BoxCollider", "navigation": "obstacle"}, {"type": "RigidBody"}]}
    ]})");
    std::vector<NavigationShape> shapes;
    t.engine.Physics().CollectNavigationShapes(shapes);
    // A wrong count stops the test here, as the indexing below would otherwise read past the end.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].role, NavigationRole::Walkable);
    EXPECT_EQ(shapes[0].center, (Vec3{0, -0.5f, 0}));
    // Size times scale, halved: 10 * 2 / 2 = 10 along x and z.
    EXPECT_EQ(shapes[0].halfExtents, (Vec3{10, 0.5f, 10}));
    EXPECT_EQ(shapes[1].role, NavigationRole::Obstacle);
    EXPECT_EQ(shapes[1].center, (Vec3{3, 0.5f, 0}));
    EXPECT_EQ(shapes[1].halfExtents, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(shapes[2].role, NavigationRole::Obstacle);
    // The height includes the rounded ends, so y gets 3 / 2 = 1.5 with no radius added.
    EXPECT_EQ(shapes[2].halfExtents, (Vec3{0.25f, 1.5f, 0.25f}));
}

}  // namespace
}  // namespace th
