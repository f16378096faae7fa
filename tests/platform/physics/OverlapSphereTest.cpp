/*
 * Checks sphere queries against the physics world by comparing the names of the objects whose
 * colliders were found. ShapesScene builds the shared scene and Query turns a result into names
 * without sorting or merging them, so each comparison also pins the order and the number of hits.
 * The first test runs a table of spheres under both trigger settings; the others change the scene
 * after loading, pass unusable radii, or file colliders under layers through LayerOwner.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/LayerOwner.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// Shapes placed so that their bounding boxes reach further than the shapes themselves: a box
// turned 45 degrees about y at x = 3 (its nearest corner at x = 3 - sqrt 2), a capsule laid
// along x at z = 3 (x from -2 to 2), a trigger zone at z = -3, a switched-off collider and an
// inactive object at the origin, and an object with two colliders at x = -3.
std::string ShapesScene(bool queriesHitTriggers) {
    return std::string(R"({"physics": {"queriesHitTriggers": )") + (queriesHitTriggers ? "true" : "false") +
           R"(}, "objects": [
        {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.5}]},
        {"name": "Crate", "position": [3, 0, 0], "rotation": [0, 45, 0],
         "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "Log", "position": [0, 0, 3], "rotation": [0, 0, 90],
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 4}]},
        {"name": "Zone", "position": [0, 0, -3],
         "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]},
        {"name": "Off", "components": [{"type": "SphereCollider", "radius": 1, "enabled": false}]},
        {"name": "Asleep", "active": false, "components": [{"type": "SphereCollider", "radius": 1}]},
        {"name": "Twice", "position": [-3, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "BoxCollider"}]}
    ]})";
}

// One name per collider, not per object: an object with two colliders in reach appears twice. The
// order is the one the physics world returned, so callers can check it.
std::vector<std::string> Query(TestEngine& t, Vec3 center, float radius, LayerMask layers = kEveryLayer) {
    std::vector<Collider*> found;
    t.engine.Physics().OverlapSphere(center, radius, found, layers);
    std::vector<std::string> names;
    for (Collider* collider : found) {
        names.push_back(collider->Object().Name());
    }
    return names;
}

using Names = std::vector<std::string>;

// One sphere and the names it must find under each value of queriesHitTriggers. The two lists
// differ only where the sphere reaches the trigger zone.
struct QueryCase {
    const char* what;
    Vec3 center;
    float radius;
    Names withTriggers;
    Names withoutTriggers;
};

// The near misses lie inside a bounding box but outside the shape. For the turned box, (1.9, 0.9)
// is 1.1 and 0.9 from its centre along x and z; the sum 2.0 exceeds sqrt 2, which leaves a gap of
// about 0.41 against a radius of 0.1. For the capsule, the end cap is centred at x = 1.5, so the
// offset (0.4, 0.45, 0.45) is about 0.75 long, 0.25 beyond the cap's radius.
const QueryCase kQueryCases[] = {
    {"only enabled colliders of active objects", {0, 0, 0}, 0.1f, {"Ball"}, {"Ball"}},
    {"the turned box's corner", {1.5f, 0, 0}, 0.2f, {"Crate"}, {"Crate"}},
    {"inside the turned box's bounds, outside the box", {1.9f, 0, 0.9f}, 0.1f, {}, {}},
    {"the laid capsule's far end", {1.9f, 0, 3}, 0.15f, {"Log"}, {"Log"}},
    {"inside the laid capsule's bounds, off its rounded end", {1.9f, 0.45f, 3.45f}, 0.05f, {}, {}},
    {"the rim of a sphere", {0.75f, 0, 0}, 0.3f, {"Ball"}, {"Ball"}},
    {"a trigger volume", {0, 0, -3}, 0.5f, {"Zone"}, {}},
    {"everything, once per collider, in creation order",
     {0, 0, 0},
     10,
     {"Ball", "Crate", "Log", "Zone", "Twice", "Twice"},
     {"Ball", "Crate", "Log", "Twice", "Twice"}},
};

TEST(OverlapSphere, FindsEveryLiveColliderTouchingTheSphereWithTriggersPerSceneSetting) {
    for (bool hitTriggers : {true, false}) {
        TestEngine t;
        t.Load(ShapesScene(hitTriggers));
        t.Step();
        for (const QueryCase& c : kQueryCases) {
            EXPECT_EQ(Query(t, c.center, c.radius), hitTriggers ? c.withTriggers : c.withoutTriggers)
                << c.what << (hitTriggers ? " (triggers hit)" : " (triggers ignored)");
        }
    }
}

TEST(OverlapSphere, FollowsMovesSwitchesAndRemovalsAndKeepsCreationOrderAcrossReusedSlots) {
    TestEngine t;
    t.Load(ShapesScene(true));
    // Each change hits a different way in or out of a query: moved away, enabled, activated and
    // destroyed. They share one step, so no change may hide another.
    t.Find("Ball").Transform().SetPosition({0, 0, 20});
    t.Get<Collider>("Off").SetEnabled(true);
    t.Find("Asleep").SetActive(true);
    t.engine.Destroy(t.Find("Crate"));
    t.Step();
    EXPECT_EQ(Query(t, {0, 0, 20}, 0.1f), (Names{"Ball"}));
    EXPECT_EQ(Query(t, {0, 0, 0}, 0.1f), (Names{"Off", "Asleep"}));

    // Created after Crate was destroyed, and queried without another step: a new collider must be
    // found at once and still come last, even if it takes over a freed slot.
    SceneObject& late = t.engine.CreateObject("Late");
    late.AddComponent<SphereCollider>();
    EXPECT_EQ(Query(t, {0, 0, 0}, 0.1f), (Names{"Off", "Asleep", "Late"}));
}

TEST(OverlapSphere, NegativeOrMissingRadiusFindsNothing) {
    TestEngine t;
    t.Load(ShapesScene(true));
    t.Step();
    EXPECT_TRUE(Query(t, {0, 0, 0}, -1).empty());
    // NaN compares false with everything, so a check for a radius below zero does not catch it; it
    // needs its own case.
    EXPECT_TRUE(Query(t, {0, 0, 0}, std::numeric_limits<float>::quiet_NaN()).empty());
}

// Each collider is filed under its owner's layer (0 without one, or with a layer out of range)
// and a query looks only at the layers it names, keeping creation order across them.
TEST(OverlapSphere, LooksOnlyAtTheLayersItNamesAndLeadsToEachCollidersOwner) {
    TestEngine t;
    t.engine.ComponentTypes().Register<LayerOwner>("LayerOwner");
    // The type is registered before loading because the scene refers to it by name. One has a
    // collider on either side of its LayerOwner, so the order of components must not decide the
    // layer; it names no layer and gets the default of 1. Stray's layer 40 is out of range and
    // falls back to 0.
    t.Load(R"({"objects": [
        {"name": "Plain", "components": [{"type": "SphereCollider"}]},
        {"name": "One", "components": [{"type": "SphereCollider"}, {"type": "LayerOwner"}, {"type": "BoxCollider"}]},
        {"name": "Five", "position": [5, 0, 0], "components": [{"type": "LayerOwner", "layer": 5},
                                                                  {"type": "SphereCollider"}]},
        {"name": "Stray", "components": [{"type": "LayerOwner", "layer": 40}, {"type": "SphereCollider"}]}]})");
    t.Find("Five").Transform().SetPosition({0, 0, 0});  // moved within its own layer
    t.Step();
    const std::pair<LayerMask, Names> cases[] = {
        {kEveryLayer, {"Plain", "One", "One", "Five", "Stray"}},
        {LayerBit(0), {"Plain", "Stray"}},
        {LayerBit(1), {"One", "One"}},
        {LayerBit(1) | LayerBit(5), {"One", "One", "Five"}},
        {LayerBit(7), {}},
    };
    // With layers 1 and 5 combined, One still comes before Five, as it was created first.
    for (const auto& [layers, names] : cases) {
        EXPECT_EQ(Query(t, {0, 0, 0}, 0.1f, layers), names) << "layers " << layers;
    }
    EXPECT_EQ(t.Get<Collider>("One").Owner(), t.Find("One").GetComponent<LayerOwner>());
    EXPECT_EQ(t.Get<Collider>("Plain").Owner(), nullptr);
}

}  // namespace
}  // namespace th
