#include "app/desktop/SceneBatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/presentation/Animator.h"
#include "platform/presentation/Camera.h"
#include "platform/presentation/ParticleEffect.h"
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

}  // namespace
}  // namespace th
