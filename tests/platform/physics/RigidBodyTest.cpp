#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/RigidBody.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A 20x20 ground slab with its top at y = 0, and a 0.4 m crate held at `crateY`.
std::string CrateScene(float crateY, const std::string& bodySettings = "",
                       const std::string& boxSettings = "") {
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20], "navigation": "walkable"}]},
        {"name": "Crate", "position": [0, )" +
           std::to_string(crateY) + R"(, 0],
         "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4])" +
           boxSettings + R"(},
                        {"type": "RigidBody")" +
           bodySettings + "}]}]}";
}

TEST(RigidBody, ThrownWithAVelocityChangeFliesLandsAndComesToRest) {
    TestEngine t;
    t.Load(CrateScene(1));
    t.Get<RigidBody>("Crate").AddVelocityChange({2, 4, 0});
    const th::Transform& crate = t.Find("Crate").Transform();
    float highest = crate.Position().y;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        t.Step();
        highest = std::max(highest, crate.Position().y);
    }
    EXPECT_GT(highest, 1.5f) << "the throw carries it upwards first";
    EXPECT_GT(crate.Position().x, 1.5f);
    EXPECT_NEAR(crate.Position().y, 0.2f, 0.03f) << "resting on a face on the ground";
    EXPECT_TRUE(t.Get<RigidBody>("Crate").IsSleeping());
    EXPECT_LT(t.Get<RigidBody>("Crate").Velocity().Length(), 0.01f);
}

TEST(RigidBody, ColliderCentreShiftsTheShapeAgainstTheObject) {
    TestEngine t;
    t.Load(CrateScene(2, "", R"(, "center": [0, 0.2, 0])"));
    t.StepSeconds(3);
    EXPECT_NEAR(t.Find("Crate").Transform().Position().y, 0, 0.03f) << "the box's bottom is at the object";
}

struct FloatCase {
    const char* settings;
    float speedAfterOneSecond;
};

// Without gravity, a change of 4 m/s is 4 m/s whatever the mass; drag decays it as exp(-drag t).
const FloatCase kFloatCases[] = {
    {R"(, "useGravity": false, "mass": 0.1)", 4},
    {R"(, "useGravity": false, "mass": 50)", 4},
    {R"(, "useGravity": false, "drag": 2)", 4 * std::exp(-2.0f)},
};

TEST(RigidBody, VelocityChangeIgnoresMassAndDragSlowsTheBody) {
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(c.settings);
        TestEngine t;
        t.Load(CrateScene(5, c.settings));
        RigidBody& body = t.Get<RigidBody>("Crate");
        body.AddVelocityChange({0, 0, 4});
        EXPECT_FLOAT_EQ(body.Velocity().z, 4);
        t.Step(60);
        EXPECT_NEAR(body.Velocity().z, c.speedAfterOneSecond, 0.02f);
        EXPECT_FLOAT_EQ(t.Find("Crate").Transform().Position().y, 5);
    }
}

// Dropped from 2 m: the highest point after the first touch of the ground, and where it ends.
struct Bounce {
    float rebound;
    float restingY;
};

Bounce DropOnTheGround(const std::string& bodySettings) {
    TestEngine t;
    t.Load(CrateScene(2, bodySettings));
    const th::Transform& crate = t.Find("Crate").Transform();
    bool touched = false;
    float rebound = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        t.Step();
        const float y = crate.Position().y;
        touched = touched || y < 0.25f;
        rebound = touched ? std::max(rebound, y) : rebound;
    }
    return {rebound, crate.Position().y};
}

TEST(RigidBody, ABouncyBodyBouncesOffTheGroundByItsOwnBouncinessAndComesToRest) {
    const Bounce dead = DropOnTheGround("");
    EXPECT_LT(dead.rebound, 0.3f) << "no bounciness: it stays down";
    const Bounce lively = DropOnTheGround(R"(, "bounciness": 0.6)");
    // Speed kept 0.6 times: about 0.36 of the 1.8 m fall comes back.
    EXPECT_GT(lively.rebound, 0.2f + 0.25f * 1.8f);
    EXPECT_LT(lively.rebound, 0.2f + 0.45f * 1.8f);
    EXPECT_NEAR(lively.restingY, 0.2f, 0.03f);
}

// Falls for one second in frames of `frameTime` and returns how far.
float FallInFrames(float frameTime) {
    TestEngine t;
    t.Load(CrateScene(100));
    t.StepSeconds(1, frameTime);
    return 100 - t.Find("Crate").Transform().Position().y;
}

TEST(RigidBody, LongFramesUpToTheFrameCapLoseNoSimulatedTime) {
    const float reference = FallInFrames(1.0f / 60);
    EXPECT_NEAR(reference, 0.5f * 9.81f, 0.2f);
    for (float frameTime : {0.05f, 0.1f, 1.0f / 3}) {
        // One internal step may still be pending at the end of a frame.
        EXPECT_NEAR(FallInFrames(frameTime), reference, 0.17f) << "frames of " << frameTime << " s";
    }
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    TestEngine t;
    t.Load(CrateScene(3, R"(, "isKinematic": true)"));
    t.Step(30);
    EXPECT_FLOAT_EQ(t.Find("Crate").Transform().Position().y, 3);
    t.Find("Crate").Transform().SetPosition({1, 2, 0});
    t.Step(30);
    EXPECT_EQ(t.Find("Crate").Transform().Position(), (Vec3{1, 2, 0}));

    t.Get<RigidBody>("Crate").SetKinematic(false);
    t.StepSeconds(2);
    EXPECT_NEAR(t.Find("Crate").Transform().Position().y, 0.2f, 0.03f) << "falls once simulated again";
}

// A collider below the crate rides on its body, whether the body came with the scene or was
// added later; one left standing as static ground would hold the crate inside itself and push
// it out through the floor.
TEST(RigidBody, CollidersBelowTheBodyRideOnItWhenTheBodyIsAddedLater) {
    for (bool addedLater : {false, true}) {
        SCOPED_TRACE(addedLater ? "body added after the scene loaded" : "body in the scene file");
        TestEngine t;
        t.Load(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            {"name": "Crate", "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]})" +
               std::string(addedLater ? "" : R"(, {"type": "RigidBody"})") + R"(],
             "children": [{"name": "Lid", "position": [0, 0.1, 0],
                           "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]}]})");
        if (addedLater) {
            t.Find("Crate").AddComponent<RigidBody>();
        }
        t.StepSeconds(3);
        EXPECT_NEAR(t.Find("Crate").Transform().Position().y, 0.2f, 0.03f) << "resting on the ground";
    }
}

}  // namespace
}  // namespace th
