#include "app/desktop/SceneBatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/DrawnMeshes.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/ParticleEffect.h"
#include "platform/presentation/Ruin.h"
#include "support/TestEngine.h"

namespace th {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kAspect = 9.0f / 16.0f;

// A character at x with a body and a right arm, the arm hanging from the shoulder at y 1.
std::string Character(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
        "components": [{"type": "Animator"}],
        "children": [
            {"name": "Body", "position": [0, 0.8, 0], "components": [{"type": "MeshView", "part": "body"}]},
            {"name": "Arm", "position": [0.4, 0.75, 0],
             "components": [{"type": "MeshView", "size": [0.1, 0.5, 0.1], "part": "arm.r"}]}]})";
}

std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// Instances of one shape, in the order the meshes were created.
const std::vector<MeshInstance>& Boxes(const FrameBatch& batch) {
    return batch.meshes[static_cast<std::size_t>(MeshShape::Box)];
}

TEST(SceneBatcherTest, ThousandsOfMeshesCostOneDrawPerShapeInUse) {
    std::string objects;
    const char* shapes[] = {"box", "sphere", "cylinder", "cone", "capsule"};
    for (int i = 0; i < 2000; ++i) {
        objects += std::string(i ? ", " : "") + R"({"name": "M", "position": [)" + std::to_string(i % 40) +
                   R"(, 0, 0], "components": [{"type": "MeshView", "shape": ")" + shapes[i % 5] + R"("}]})";
    }
    TestEngine t;
    t.Load(Scene(objects));
    SceneBatcher batcher;
    FrameBatch batch;

    batcher.Build(t.engine, kFrame, kAspect, batch);

    EXPECT_EQ(batch.MeshCount(), 2000u);
    for (const auto& list : batch.meshes) {
        EXPECT_EQ(list.size(), 400u);
    }
    EXPECT_EQ(batch.DrawCalls(), 5u);
}

// The swing lifts the arm forwards about the shoulder; the other character's arm still hangs.
// The second character's rig state is created after the first's, which must not disturb it.
TEST(SceneBatcherTest, AnAttackTriggerSwingsOnlyThatCharactersArm) {
    TestEngine t;
    t.Load(Scene(Character("Idle", 0) + ", " + Character("Swinging", 3)));
    SceneBatcher batcher;
    FrameBatch batch;
    batcher.Build(t.engine, kFrame, kAspect, batch);

    t.Get<Animator>("Swinging").SetTrigger("AxeAttack");
    for (int i = 0; i < 13; ++i) {  // to the top of the swing
        batcher.Build(t.engine, kFrame, kAspect, batch);
    }

    ASSERT_EQ(Boxes(batch).size(), 4u);
    const MeshInstance& idleArm = Boxes(batch)[1];
    const MeshInstance& swingingArm = Boxes(batch)[3];
    // axisY is the arm's length direction: down for a hanging arm, raised for the swing.
    EXPECT_NEAR(idleArm.axisY[1], 0.5f, 0.05f);
    EXPECT_LT(swingingArm.axisY[1], 0.0f);
    EXPECT_FALSE(t.Get<Animator>("Swinging").IsTriggerSet("AxeAttack"));
}

// The view comes from the camera Camera::Main picks: the first live one marked main.
TEST(SceneBatcherTest, TheFrameIsSeenThroughTheFirstLiveMainCamera) {
    TestEngine t;
    t.Load(
        Scene(R"({"name": "Off", "active": false, "position": [1, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Side", "position": [2, 0, 0], "components": [{"type": "Camera", "isMain": false}]},
        {"name": "Eye", "position": [3, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Late", "position": [4, 0, 0], "components": [{"type": "Camera"}]})"));
    SceneBatcher batcher;
    FrameBatch batch;

    batcher.Build(t.engine, kFrame, kAspect, batch);

    ASSERT_EQ(Camera::Main(t.engine), &t.Get<Camera>("Eye"));
    EXPECT_EQ(batch.camera.position.x, 3.0f);
}

TEST(SceneBatcherTest, PausedParticlesHoldStillAndARemovedEffectTakesThemAway) {
    TestEngine t;
    t.Load(Scene(R"({"name": "Fire", "components": [
        {"type": "ParticleEffect", "preset": "smoke", "duration": 0, "playOnStart": true}]})"));
    t.Step();
    SceneBatcher batcher;
    FrameBatch batch;
    for (int i = 0; i < 30; ++i) {
        batcher.Build(t.engine, kFrame, kAspect, batch);
    }
    ASSERT_FALSE(batch.particles.empty());
    std::vector<ParticleInstance> before = batch.particles;

    batcher.Build(t.engine, 0, kAspect, batch);
    ASSERT_EQ(batch.particles.size(), before.size());
    EXPECT_EQ(batch.particles[0].position[1], before[0].position[1]);

    t.engine.Destroy(t.Find("Fire"));
    t.Step();
    batcher.Build(t.engine, kFrame, kAspect, batch);
    EXPECT_TRUE(batch.particles.empty());
    EXPECT_EQ(batcher.LiveParticles(), 0u);
}

// A gate leaf hinged on its object swings a quarter turn when its animator's "IsOpen" is set,
// also while the game is paused, and the leaf is drawn where the transition puts it.
TEST(SceneBatcherTest, AGateLeafIsDrawnSwungOpenByItsTransition) {
    TestEngine t;
    t.Load(Scene(R"({"name": "Hinge", "components": [{"type": "Animator", "rig": "none"},
        {"type": "PoseTransition", "openRotation": [0, 90, 0], "length": 0.5}], "children": [
        {"name": "Leaf", "position": [1, 1, 0], "components": [{"type": "MeshView", "size": [2, 2, 0.2]}]}]})"));
    SceneBatcher batcher;
    FrameBatch batch;
    batcher.Build(t.engine, kFrame, kAspect, batch);
    ASSERT_EQ(Boxes(batch).size(), 1u);
    EXPECT_NEAR(Boxes(batch)[0].axisX[0], 2, 1e-5f) << "closed: the leaf across the gateway";
    EXPECT_NEAR(Boxes(batch)[0].axisX[3], 1, 1e-5f);

    t.SetTimeScale(0);
    t.Get<Animator>("Hinge").SetBool("IsOpen", true);
    t.Step(30);
    batcher.Build(t.engine, 0, kAspect, batch);
    const MeshInstance& open = Boxes(batch)[0];
    EXPECT_NEAR(open.axisX[0], 0, 1e-5f) << "open: turned a quarter about the hinge";
    EXPECT_NEAR(std::abs(open.axisX[2]), 2, 1e-5f);
    EXPECT_NEAR(open.axisX[3], 0, 1e-5f);
    EXPECT_NEAR(std::abs(open.axisZ[3]), 1, 1e-5f);
    EXPECT_NEAR(open.axisY[3], 1, 1e-5f) << "the hinge stays where it stands";
}

// A hut that falls: its wall sinks, tips and chars over the collapse, while the post of a gate
// standing inside it, under a Ruin of its own, stays as it was; raised again, the hut stands at
// once.
TEST(SceneBatcherTest, ARuinIsDrawnSunkTippedAndCharredUntilItIsRaisedAgain) {
    TestEngine t;
    t.Load(Scene(R"({"name": "Hut", "components": [{"type": "Ruin", "height": 0.3, "collapseTime": 0.5}],
        "children": [
            {"name": "Wall", "position": [0, 1, 0],
             "components": [{"type": "MeshView", "size": [2, 2, 2], "color": [0.8, 0.6, 0.4, 1]}]},
            {"name": "Gate", "position": [3, 0, 0], "components": [{"type": "Ruin"}], "children": [
                {"name": "Post", "position": [0, 1, 0], "components": [{"type": "MeshView", "size": [0.4, 2, 0.4]}]}]}]})"));
    SceneBatcher batcher;
    FrameBatch batch;
    batcher.Build(t.engine, kFrame, kAspect, batch);
    ASSERT_EQ(Boxes(batch).size(), 2u);
    const MeshInstance standing = Boxes(batch)[0];
    const MeshInstance post = Boxes(batch)[1];
    EXPECT_FLOAT_EQ(TopOf(standing), 2);

    t.Get<Ruin>("Hut").SetRuined(true);
    t.Step(15, kFrame);
    batcher.Build(t.engine, kFrame, kAspect, batch);
    const float falling = TopOf(Boxes(batch)[0]);
    t.Step(30, kFrame);
    batcher.Build(t.engine, kFrame, kAspect, batch);
    const MeshInstance& fallen = Boxes(batch)[0];
    EXPECT_LT(falling, 2) << "coming down";
    EXPECT_LT(TopOf(fallen), falling);
    EXPECT_LT(TopOf(fallen), 1) << "a third of its height, tipped";
    EXPECT_GT(std::abs(fallen.axisX[1]) + std::abs(fallen.axisZ[1]), 0.2f) << "tipped over";
    EXPECT_LT(fallen.color[0], 0.3f) << "charred";
    EXPECT_NEAR(fallen.axisX[3], 0, 0.3f) << "where it stood";
    EXPECT_EQ(std::vector<float>(Boxes(batch)[1].axisY, Boxes(batch)[1].axisY + 4),
              std::vector<float>(post.axisY, post.axisY + 4))
        << "the standing gate in it keeps its own look";
    EXPECT_EQ(Boxes(batch)[1].color[0], post.color[0]);

    t.Get<Ruin>("Hut").SetRuined(false);
    batcher.Build(t.engine, kFrame, kAspect, batch);
    EXPECT_FLOAT_EQ(TopOf(Boxes(batch)[0]), 2) << "raised again";
    EXPECT_EQ(Boxes(batch)[0].color[0], standing.color[0]);
}

// A camera looking down on a walker with a sight line: the wall between them fades to the
// sight line's alpha over its fade time and back when he has walked out from behind it; a wall
// beside the line and the walker himself stay opaque.
TEST(SceneBatcherTest, WhatStandsBetweenTheCameraAndASightLineIsDrawnSeeThrough) {
    TestEngine t;
    t.Load(Scene(
        R"({"name": "Eye", "position": [0, 10, -10], "rotation": [45, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Walker", "components": [{"type": "Animator"}, {"type": "SightLine", "alpha": 0.3, "fadeTime": 0.25}],
         "children": [{"name": "Body", "position": [0, 0.8, 0], "components": [{"type": "MeshView", "part": "body"}]}]},
        {"name": "Wall", "position": [0, 1.5, -1.5], "components": [{"type": "MeshView", "size": [4, 3, 0.5]}]},
        {"name": "Aside", "position": [6, 1.5, -1.5], "components": [{"type": "MeshView", "size": [4, 3, 0.5]}]})"));
    SceneBatcher batcher;
    FrameBatch batch;
    const auto seeThrough = [&batch] { return batch.seeThrough[static_cast<std::size_t>(MeshShape::Box)]; };

    batcher.Build(t.engine, kFrame, kAspect, batch);
    ASSERT_EQ(seeThrough().size(), 1u) << "the wall starts to fade";
    EXPECT_GT(seeThrough()[0].color[3], 0.3f);
    EXPECT_LT(seeThrough()[0].color[3], 1);
    for (int i = 0; i < 20; ++i) {
        batcher.Build(t.engine, kFrame, kAspect, batch);
    }
    ASSERT_EQ(seeThrough().size(), 1u);
    EXPECT_FLOAT_EQ(seeThrough()[0].axisX[3], 0) << "the wall between";
    EXPECT_FLOAT_EQ(seeThrough()[0].color[3], 0.3f);
    ASSERT_EQ(Boxes(batch).size(), 2u) << "the walker's body and the wall aside, opaque";
    EXPECT_FLOAT_EQ(Boxes(batch)[1].axisX[3], 6);

    t.Find("Walker").Transform().SetPosition({-6, 0, 0});
    batcher.Build(t.engine, kFrame, kAspect, batch);
    EXPECT_EQ(seeThrough().size(), 1u) << "fading back in";
    for (int i = 0; i < 20; ++i) {
        batcher.Build(t.engine, kFrame, kAspect, batch);
    }
    EXPECT_TRUE(seeThrough().empty());
    EXPECT_EQ(Boxes(batch).size(), 3u);
}

}  // namespace
}  // namespace th
