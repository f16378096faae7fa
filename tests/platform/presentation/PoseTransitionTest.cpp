/*
 * Checks how PoseTransition moves an object between its closed and open pose as the Animator's
 * IsOpen bool changes. The fixture loads a scaling, fading panel and a turning leaf, and the tests
 * flip the bool, step in quarters of the transition length and read the blend, alpha and
 * transform. The last test builds its own small scenes for unusual lengths and a missing Animator.
 */
#include "platform/presentation/PoseTransition.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestEngine.h"

namespace th {
namespace {

constexpr float kFrame = 0.125f;  // a quarter of the panel's half-second length

// A panel that grows from half size and fades in over half a second, and a gate leaf placed
// turned round (180 degrees) that swings a further 90 degrees when open.
constexpr const char* kScene = R"({"objects": [
    {"name": "Panel", "scale": [2, 2, 2], "components": [
        {"type": "Animator", "rig": "none"},
        {"type": "PoseTransition", "closedScale": [0.5, 0.5, 1], "closedAlpha": 0, "length": 0.5}]},
    {"name": "Leaf", "rotation": [0, 180, 0], "components": [
        {"type": "Animator", "rig": "none"},
        {"type": "PoseTransition", "openRotation": [0, 90, 0], "length": 0.5}]}]})";

class PoseTransitionTest : public ::testing::Test {
protected:
    void SetUp() override { t.Load(kScene); }
    // Goes through the Animator on the same object and never touches the transition itself, so the
    // tests also cover how it picks up the bool.
    void SetOpen(const std::string& name, bool open) { t.Get<Animator>(name).SetBool("IsOpen", open); }
    PoseTransition& Panel() { return t.Get<PoseTransition>("Panel"); }
    Vec3 PanelScale() { return t.Find("Panel").Transform().LocalScale(); }

    TestEngine t;
};

// The same whether the game runs or is paused: interface panels open over a stopped game.
TEST_F(PoseTransitionTest, BlendFollowsIsOpenInUnscaledTimeAndTurnsBackFromWhereItStands) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        // Loading again puts the panel back to closed; otherwise the second round would start from
        // the open pose the first one ends in.
        t.Load(kScene);
        t.SetTimeScale(timeScale);
        EXPECT_EQ(Panel().Blend(), 0);
        // closedScale multiplies the scale the object was placed with: (2, 2, 2) times (0.5, 0.5,
        // 1) gives (1, 1, 2). No step has run yet.
        EXPECT_EQ(PanelScale(), (Vec3{1, 1, 2})) << "the closed pose from the first frame on";
        EXPECT_EQ(Panel().Alpha(), 0);

        SetOpen("Panel", true);
        t.Step(1, kFrame);
        EXPECT_FLOAT_EQ(Panel().Blend(), 0.25f) << "moving in the frame the bool changed";
        t.Step(1, kFrame);
        EXPECT_FLOAT_EQ(Panel().Blend(), 0.5f);
        EXPECT_FLOAT_EQ(Panel().Alpha(), 0.5f) << "eased, but halfway stays halfway";
        // Halfway between the closed 1 and the placed 2.
        EXPECT_FLOAT_EQ(PanelScale().x, 1.5f);

        SetOpen("Panel", false);
        t.Step(1, kFrame);
        EXPECT_FLOAT_EQ(Panel().Blend(), 0.25f) << "turned back without a jump";
        t.Step(1, kFrame);
        EXPECT_EQ(Panel().Blend(), 0) << "back in half the length, as it was only halfway";
        EXPECT_EQ(PanelScale(), (Vec3{1, 1, 2}));

        SetOpen("Panel", true);
        // Ten frames make 1.25 s, well past the half second, so this also shows that the blend
        // stops at exactly 1.
        t.Step(10, kFrame);
        EXPECT_EQ(Panel().Blend(), 1);
        EXPECT_EQ(PanelScale(), (Vec3{2, 2, 2}));
        EXPECT_EQ(Panel().Alpha(), 1);
    }
}

TEST_F(PoseTransitionTest, RotationTurnsOnTopOfThePoseTheObjectWasPlacedWith) {
    const th::Transform& leaf = t.Find("Leaf").Transform();
    EXPECT_NEAR(leaf.Forward().z, -1, 1e-5f) << "closed: as placed";

    SetOpen("Leaf", true);
    t.Step(4, kFrame);
    // The placed 180 degrees plus 90 more. Forward is (sin, cos) of the angle in x and z, so it
    // goes from (0, -1) to (-1, 0); replacing the placed rotation would give (1, 0).
    EXPECT_NEAR(leaf.Forward().x, -1, 1e-5f) << "open: 270 degrees about y";
    EXPECT_NEAR(leaf.Forward().z, 0, 1e-5f);
}

// A popup switches its panel off once it has closed; the panel must come back closed.
TEST_F(PoseTransitionTest, KeepsMovingWhileItsObjectIsSwitchedOff) {
    SetOpen("Panel", true);
    t.Step(4, kFrame);
    SetOpen("Panel", false);
    t.Find("Panel").SetActive(false);
    // Four frames are the full half second, so the panel closes completely while inactive.
    t.Step(4, kFrame);
    EXPECT_EQ(Panel().Blend(), 0);
    EXPECT_EQ(Panel().Alpha(), 0);
}

TEST(PoseTransitionSettings, ZeroLengthSwitchesAtOnceAndBadSetUpsAreSaidOnce) {
    struct Case {
        const char* name;
        const char* components;
        float openBlend;  // after one frame with "IsOpen" set, where there is an animator
        const char* warning;
    };
    // A length of zero and a negative one both reach the open pose in a single frame, but only the
    // negative one warns. Without an Animator there is no bool to read, and the blend stays at 0.
    const Case cases[] = {
        {"zero length", R"({"type": "Animator", "rig": "none"}, {"type": "PoseTransition", "length": 0})", 1,
         nullptr},
        {"negative length",
         R"({"type": "Animator", "rig": "none"}, {"type": "PoseTransition", "length": -1})", 1,
         "length must not be negative"},
        {"no animator", R"({"type": "PoseTransition"})", 0, "no Animator on the object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        t.Load(std::string(R"({"objects": [{"name": "Door", "components": [)") + c.components + "]}]}");
        if (Animator* animator = t.Find("Door").GetComponent<Animator>()) {
            animator->SetBool("IsOpen", true);
        }
        t.Step(1, kFrame);
        EXPECT_EQ(t.Get<PoseTransition>("Door").Blend(), c.openBlend);
        std::size_t warnings = 0;
        for (const std::string& line : t.Log().Lines()) {
            // The comparison adds 1 for each matching line, so a warning logged twice fails the
            // count below.
            warnings += line.find("warning: PoseTransition on Door") != std::string::npos;
        }
        EXPECT_EQ(warnings, c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_TRUE(t.Log().Contains(c.warning));
        }
    }
}

}  // namespace
}  // namespace th
