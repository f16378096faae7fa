/*
 * Checks that a fade moves an image's alpha between clear and opaque over one real second, from
 * wherever the alpha stands, and that a new fade replaces the one running. FadeWorld loads one
 * image with its Faid and runs the first frame; the tests then call the fades directly, except the
 * last, where UIController starts one by itself.
 */
#include "game/ui/Faid.h"

#include <gtest/gtest.h>

#include "game/ui/UIController.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A power of two, so 64 frames add up to exactly one second and alphas such as 0.5 can be compared
// exactly.
constexpr float kFrame = 1.0f / 64;

class FadeWorld {
public:
    // The image's own alpha of 0.6 is neither end value, so a 0 or 1 read later must have been set
    // by the Faid.
    explicit FadeWorld(bool isOn) {
        t.Load(std::string(R"({"objects": [{"id": "fade", "name": "Fade", "components": [
            {"type": "Image", "color": [0.1, 0.2, 0.3, 0.6]},
            {"type": "Faid", "image": "@fade/Image", "isOn": )") +
               (isOn ? "true" : "false") + "}]}]}");
        t.Step(1, kFrame);
    }
    Faid& faid() { return t.Get<Faid>("Fade"); }
    float alpha() { return t.Get<Image>("Fade").ImageColor().a; }
    TestEngine t;
};

TEST(Faid, StartsOpaqueOrClearKeepingTheImagesColour) {
    for (bool isOn : {true, false}) {
        FadeWorld w(isOn);
        EXPECT_EQ(w.alpha(), isOn ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(w.t.Get<Image>("Fade").ImageColor().g, 0.2f);
    }
}

TEST(Faid, AFadeOfNoDurationIsDoneAtTheCall) {
    FadeWorld w(false);
    w.faid().FaidOn(0);
    EXPECT_EQ(w.alpha(), 1);
}

// A fade changes the alpha first in the frame of the call (here between frames, by the last
// frame's time) and ends a full second later, paused or not.
TEST(Faid, AFadeReversedHalfwayTakesAFullSecondBackEvenWhilePaused) {
    // The call itself makes the first step, so 1 + 31 frames give 32/64 = 0.5. The way back starts
    // from 0.5 and again takes 64 steps: one at the call, 62 that leave a little, and the last one
    // that reaches 0.
    FadeWorld w(false);
    w.t.SetTimeScale(0);
    w.faid().FaidOn();
    EXPECT_EQ(w.alpha(), 1.0f / 64);
    w.t.Step(31, kFrame);
    EXPECT_EQ(w.alpha(), 0.5f);
    w.faid().FaidOff();
    EXPECT_FLOAT_EQ(w.alpha(), 0.5f * 63 / 64);
    w.t.Step(62, kFrame);
    EXPECT_GT(w.alpha(), 0);
    w.t.Step(1, kFrame);
    EXPECT_EQ(w.alpha(), 0);
    w.t.Step(30, kFrame);
    EXPECT_EQ(w.alpha(), 0) << "only the last fade runs";
}

TEST(UIController, ClearsTheFadeOverOneSecondOnItsFirstFrame) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"id": "fade", "name": "Fade", "components": [{"type": "Image"}, {"type": "Faid", "image": "@fade/Image", "isOn": true}]},
        {"name": "UI", "components": [{"type": "UIController", "faid": "@fade/Faid"}]}]})");
    t.Step(32, kFrame);
    EXPECT_EQ(t.Get<Image>("Fade").ImageColor().a, 0.5f);
    // 65 frames in all, one beyond the full second.
    t.Step(33, kFrame);
    EXPECT_EQ(t.Get<Image>("Fade").ImageColor().a, 0);
}

}  // namespace
}  // namespace th
