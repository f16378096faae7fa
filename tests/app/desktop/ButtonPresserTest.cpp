#include "app/desktop/ButtonPresser.h"

#include <gtest/gtest.h>

#include "app/desktop/CameraView.h"
#include "app/desktop/InterfaceLayout.h"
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

}  // namespace
}  // namespace th
