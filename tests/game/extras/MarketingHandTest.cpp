/*
 * Follows an on-screen hand that chases the pointer, lingers after the release and then glides
 * back off the right edge. HandWorld loads the hand on a screen of a chosen width, and the tests
 * feed it presses and read its position, scale and tilt. The hand counts y up from the bottom
 * while the pointer counts it down from the top, so presses go through Window first. The last test
 * registers the whole game instead, to check when the hand shows itself.
 */
#include "game/extras/MarketingHand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameRegistration.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// The hand at twice its drawn size; the screen 540x960 unless a test says otherwise.
constexpr const char* kHand = R"({"objects": [
    {"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
      {"name": "Hand", "scale": [2, 2, 1], "components": [
        {"type": "Image", "placement": "screenPixels", "sprite": "sprites/hand.png", "size": [120, 120]},
        {"type": "MarketingHand"}]}]}]})";

class HandWorld {
public:
    explicit HandWorld(float screenWidth = 540) {
        // Set before the scene loads, because the hand takes its starting place from the width:
        // 1080 puts it at x = 1080 + 200 = 1280.
        t.engine.Screen().width = screenWidth;
        t.Load(kHand);
        t.Step();
    }
    th::Transform& hand() { return t.Find("Hand").Transform(); }
    // The hand's own screen pixels, y up from the bottom.
    Vec2 at() { return {hand().Position().x, hand().Position().y}; }
    // Turns the hand's points into window pixels (y down), as the pointer is fed.
    Vec2 Window(Vec2 handPoint) { return {handPoint.x, t.engine.Screen().height - handPoint.y}; }
    // Measures how far the hand's own right axis has turned, in degrees, counterclockwise positive
    // because y points up.
    float tilt() {
        const Vec3 axis = hand().LocalRotation() * Vec3::Right();
        return std::atan2(axis.y, axis.x) * kRadToDeg;
    }
    TestEngine t;
};

float Gap(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(MarketingHand, StartsJustOffTheBottomRightCornerAndStaysThere) {
    HandWorld w(1080);
    EXPECT_EQ(w.at(), (Vec2{1280, -100}));
    w.t.StepSeconds(3);
    EXPECT_LT(Gap(w.at(), {1280, -100}), 1e-3f);
}

TEST(MarketingHand, ChasesAPressWellWithinASecondEvenWhileTheGameIsPaused) {
    // Both scales must give the same results, so the hand has to move by real time and not by game
    // time.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        HandWorld w;
        w.t.SetTimeScale(timeScale);
        w.t.StepSeconds(1);
        EXPECT_NEAR(w.hand().LocalScale().x, 2.2f, 1e-3f) << "1.1 times the scene's scale, unpressed";
        w.t.Input().PointerDown(w.Window({300, 500}));
        w.t.Step();
        EXPECT_NEAR(w.hand().LocalScale().x, 2.2f, 1e-3f) << "still so in the frame of the press";
        // With the frame of the press this makes 15 frames, a quarter of a second. The hand comes
        // from (740, -100), about 744 pixels away, and must be within one.
        w.t.Step(14);
        EXPECT_LT(Gap(w.at(), {300, 500}), 1.0f) << "a quarter of a second";
        EXPECT_NEAR(w.hand().LocalScale().x, 2, 0.01f) << "the pressed look is the scene's scale";
        w.t.Input().PointerUp(w.Window({300, 500}));
        w.t.StepSeconds(1);
        EXPECT_NEAR(w.hand().LocalScale().x, 2.2f, 1e-3f);
    }
}

TEST(MarketingHand, LingersTwoSecondsAfterTheReleaseThenGlidesToRestNearTheLastHeight) {
    HandWorld w;
    w.t.Input().PointerDown(w.Window({300, 500}));
    // Half a second lets the hand arrive before the release, so the lingering is measured from a
    // hand at rest.
    w.t.Step(30);
    w.t.Input().PointerUp(w.Window({300, 500}));
    w.t.StepSeconds(1.9f);
    EXPECT_LT(Gap(w.at(), {300, 500}), 0.01f);
    w.t.StepSeconds(4);
    EXPECT_NEAR(w.at().x, 540 + 200, 1);
    // The bounds fit a shift that is subtracted: 500 - 199 = 301 up to 500 + 200 = 700, with one
    // pixel of slack each way.
    EXPECT_GE(w.at().y, 500 - 199 - 1) << "the rest height moves by -200..199";
    EXPECT_LE(w.at().y, 500 + 200 + 1);
}

TEST(MarketingHand, SeesPressesTheInterfaceTakesAndTiltsTenDegreesAtTheCentre) {
    HandWorld w;
    w.t.Input().ScreenPointerDown(w.Window({270, 480}));
    w.t.StepSeconds(3);
    EXPECT_LT(Gap(w.at(), {270, 480}), 0.01f);
    EXPECT_NEAR(w.tilt(), 10, 0.01f);
}

TEST(MarketingHand, ShowsItselfOnlyWhenTheRunAsksForIt) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        TestEngine t;
        RegisterGame(t.engine, {asked});
        t.Load(R"({"objects": [{"name": "Hand", "active": false, "components": [
            {"type": "Image", "placement": "screenPixels"}, {"type": "MarketingHand"}]}]})");
        // The scene has the hand inactive and no frame has run, so it must switch itself on while
        // loading.
        EXPECT_EQ(t.Find("Hand").IsActiveSelf(), asked);
    }
}

}  // namespace
}  // namespace th
