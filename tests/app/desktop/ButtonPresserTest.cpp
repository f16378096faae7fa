#include "app/desktop/ButtonPresser.h"

#include <gtest/gtest.h>

#include <string>

#include "app/desktop/CameraView.h"
#include "app/desktop/InterfaceLayout.h"
#include "platform/presentation/Animator.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// On the default 540x960 screen: Play spans x 170..370, y 430..530; Locked (drawn after it,
// so on top) covers Play's right half, x 270..370.
constexpr Vec2 kOnPlay{200, 480};
constexpr Vec2 kOnLocked{330, 480};
constexpr Vec2 kOffEverything{20, 20};

class ButtonPresserTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "Button", "size": [400, 200]}]},
            {"name": "Locked", "components": [{"type": "Button", "interactable": false,
                "size": [200, 200], "offset": [100, 0]}]}]}]})");
        t.Step();
        play().AddClickListener([this] { ++playClicks; });
        Redraw();
    }
    Button& play() { return t.Get<Button>("Play"); }
    void Redraw() {
        const CameraView camera =
            CameraView::Looking({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960.0f);
        presser.SetHits(ButtonHitsOf(LayOutInterface(t.engine, camera)));
    }

    TestEngine t;
    ButtonPresser presser;
    int playClicks = 0;
};

TEST_F(ButtonPresserTest, OnlyAPressableButtonOnTopWantsThePointer) {
    EXPECT_TRUE(presser.IsPressableAt(kOnPlay));
    EXPECT_FALSE(presser.IsPressableAt(kOnLocked)) << "the dimmed button covers Play";
    EXPECT_FALSE(presser.IsPressableAt(kOffEverything));

    t.Find("Play").SetActive(false);
    EXPECT_FALSE(presser.IsPressableAt(kOnPlay)) << "hidden since it was drawn";
}

// A panel (an image that blocks the pointer) takes every press on it, a dimmed button on it
// included, and covers the buttons drawn under it.
TEST(ButtonPresserPanels, APanelTakesThePressesOnItAndCoversWhatIsUnderIt) {
    TestEngine t;
    // Play as in the test above; a 300x300 screen-pixel panel drawn over it round the centre,
    // with a dimmed button on it (x 220..320, y 555..605); Loose, dimmed, off the panel.
    t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Button", "size": [400, 200]}]},
        {"name": "Panel", "components": [{"type": "Image", "size": [600, 600], "blocksPointer": true}], "children": [
          {"name": "Locked", "components": [{"type": "Button", "interactable": false, "size": [200, 100],
            "offset": [0, 200]}]}]},
        {"name": "Loose", "components": [{"type": "Button", "interactable": false, "size": [200, 100],
          "offset": [0, 700]}]}]}]})");
    t.Step();
    const CameraView camera =
        CameraView::Looking({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960.0f);
    ButtonPresser presser;
    presser.SetHits(ButtonHitsOf(LayOutInterface(t.engine, camera)));
    struct Case {
        const char* where;
        Vec2 point;
        bool taken;
    };
    const Case cases[] = {
        {"on the panel, over Play", {270, 480}, true},
        {"on the dimmed button on the panel", {270, 580}, true},
        {"on the dimmed button off the panel", {270, 830}, false},
        {"off everything", {20, 20}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presser.TakesPointerAt(c.point), c.taken) << c.where;
    }
    EXPECT_EQ(presser.ButtonAt({270, 480}), nullptr) << "Play is under the panel";
    t.Find("Panel").SetActive(false);
    EXPECT_FALSE(presser.TakesPointerAt({300, 600})) << "hidden since it was drawn";
}

TEST_F(ButtonPresserTest, ClicksWhenPressAndReleaseLandOnTheSamePressableButton) {
    struct Case {
        const char* name;
        Vec2 press, release;
        bool lockBeforeRelease;
        int clicks;
    };
    const Case cases[] = {
        {"tap on the button", kOnPlay, kOnPlay, false, 1},
        {"slide within the button", kOnPlay, {180, 440}, false, 1},
        {"dragged off before release", kOnPlay, kOffEverything, false, 0},
        {"released on the button above it", kOnPlay, kOnLocked, false, 0},
        {"pressed elsewhere, released on it", kOffEverything, kOnPlay, false, 0},
        {"became uninteractable while held", kOnPlay, kOnPlay, true, 0},
    };
    for (const Case& c : cases) {
        playClicks = 0;
        play().SetInteractable(true);
        presser.Press(c.press);
        if (c.lockBeforeRelease) {
            play().SetInteractable(false);
        }
        presser.Release(c.release);
        EXPECT_EQ(playClicks, c.clicks) << c.name;
        EXPECT_EQ(presser.Pressed(), nullptr) << c.name;
    }
}

TEST_F(ButtonPresserTest, ButtonRemovedWhileHeldIsNotClicked) {
    presser.Press(kOnPlay);
    EXPECT_EQ(presser.Pressed(), &play());
    t.engine.Destroy(t.Find("Play"));
    t.Step();

    EXPECT_EQ(presser.Pressed(), nullptr);
    presser.Release(kOnPlay);
    EXPECT_EQ(playClicks, 0);
}

// A 300x300 pixel panel in the middle of the 540x960 screen, its OK button 100 pixels below the
// panel's centre (270, 480) as laid out: x 220..320, y 555..605.
std::string PanelScene(const std::string& panelPose) {
    return R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", )" +
           panelPose + R"(, "children": [
            {"name": "Ok", "components": [{"type": "Button", "size": [200, 100], "offset": [0, 200]}]}]}]}]})";
}

TEST(ButtonPresserTransforms, AButtonTakesThePointerWhereItIsDrawn) {
    struct Case {
        const char* name;
        std::string panel;
        Vec2 hit, miss;
    };
    constexpr const char* kImage = R"({"type": "Image", "size": [600, 600]})";
    const Case cases[] = {
        {"as laid out", R"("components": [)" + std::string(kImage) + "]", {315, 600}, {270, 540}},
        // Half size about the panel's centre: the button is 50x25 round (270, 530).
        {"panel at half size",
         R"("scale": [0.5, 0.5, 1], "components": [)" + std::string(kImage) + "]",
         {290, 540},
         {270, 580}},
        // A quarter turn anticlockwise: below the centre becomes right of it, x 345..395, y 430..530.
        {"panel turned",
         R"("rotation": [0, 0, 90], "components": [)" + std::string(kImage) + "]",
         {370, 520},
         {270, 580}},
        // A plain object between canvas and button turns about the middle of the canvas.
        {"plain parent turned", R"("rotation": [0, 0, -90])", {170, 520}, {270, 580}},
    };
    const CameraView camera =
        CameraView::Looking({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        t.Load(PanelScene(c.panel));
        t.Step();
        ButtonPresser presser;
        presser.SetHits(ButtonHitsOf(LayOutInterface(t.engine, camera)));
        EXPECT_EQ(presser.ButtonAt(c.hit), &t.Get<Button>("Ok"));
        EXPECT_EQ(presser.ButtonAt(c.miss), nullptr);
    }
}

// A closed panel fades to nothing before its popup switches it off: in between, nothing on it
// may be pressed, by the pointer or by anything that clicks buttons directly.
TEST(ButtonPresserTransforms, AButtonOnAPanelFadedOutTakesNoClicks) {
    TestEngine t;
    t.Load(PanelScene(
        R"("components": [{"type": "Image", "size": [600, 600]}, {"type": "Animator", "rig": "none"},
        {"type": "PoseTransition", "closedAlpha": 0, "length": 0}])"));
    int clicks = 0;
    t.Get<Button>("Ok").AddClickListener([&clicks] { ++clicks; });
    t.Step();
    const CameraView camera =
        CameraView::Looking({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960.0f);
    ButtonPresser presser;
    presser.SetHits(ButtonHitsOf(LayOutInterface(t.engine, camera)));
    EXPECT_EQ(presser.ButtonAt({270, 580}), nullptr);
    t.Get<Button>("Ok").Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(t.Get<Button>("Ok").IsShown());

    t.Get<Animator>("Panel").SetBool("IsOpen", true);
    t.Step();
    presser.SetHits(ButtonHitsOf(LayOutInterface(t.engine, camera)));
    presser.Press({270, 580});
    presser.Release({270, 580});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace th
