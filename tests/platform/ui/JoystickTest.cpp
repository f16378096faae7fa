#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace th {
namespace {

// The default 540x960 screen shows the 1080x1920 canvas at half size, so the joystick's
// 150-pixel radius is 75 screen pixels and its 0.1 dead zone 7.5.
constexpr float kRadius = 75;
constexpr Vec2 kDown{300, 500};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Stick", "components": [{"type": "Joystick", "radius": 150, "deadZone": 0.1}]}]}]})");
        t.Step();
    }
    Joystick& stick() { return t.Get<Joystick>("Stick"); }
    void Press(Vec2 at) {
        t.Input().PointerDown(at);
        t.Step();
    }
    void DragTo(Vec2 at) {
        t.Input().PointerMove(at);
        t.Step();
    }

    TestEngine t;
};

TEST_F(JoystickTest, OutputsFollowTheDragFromWhereThePointerWentDown) {
    struct Case {
        const char* name;
        Vec2 drag;  // screen pixels from the press, y down
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"half way right", {kRadius / 2, 0}, 0.5f, 0},
        {"full way up", {0, -kRadius}, 0, 1},
        {"beyond the radius, down and right", {3 * kRadius, 4 * kRadius}, 0.6f, -0.8f},
        {"inside the dead zone", {5, -3}, 0, 0},
        {"just past the dead zone", {0, 9}, 0, -0.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(kDown);
        EXPECT_EQ(stick().BaseScreenPosition(), kDown);
        EXPECT_TRUE(stick().IsHeld());
        DragTo({kDown.x + c.drag.x, kDown.y + c.drag.y});
        EXPECT_NEAR(stick().Horizontal(), c.horizontal, 1e-5f);
        EXPECT_NEAR(stick().Vertical(), c.vertical, 1e-5f);
        EXPECT_EQ(stick().BaseScreenPosition(), kDown);

        t.Input().PointerUp({kDown.x + c.drag.x, kDown.y + c.drag.y});
        t.Step();
        EXPECT_FALSE(stick().IsHeld());
        EXPECT_EQ(stick().Horizontal(), 0);
        EXPECT_EQ(stick().Vertical(), 0);
    }
}

TEST_F(JoystickTest, HandleStopsAtTheRadius) {
    Press(kDown);
    DragTo({kDown.x - 4 * kRadius, kDown.y});
    EXPECT_EQ(stick().HandleScreenPosition(), (Vec2{kDown.x - kRadius, kDown.y}));
    EXPECT_FLOAT_EQ(stick().Horizontal(), -1);
}

// Nobody reads the joystick while the hero lies dead; the base still lands on the press.
TEST_F(JoystickTest, PressInAFrameNobodyReadStillPlacesTheBase) {
    Press(kDown);
    DragTo({kDown.x + kRadius, kDown.y});
    ASSERT_FLOAT_EQ(stick().Horizontal(), 1);

    t.Input().PointerUp({kDown.x + kRadius, kDown.y});
    t.Step();
    const Vec2 elsewhere{100, 800};
    Press(elsewhere);
    DragTo({elsewhere.x, elsewhere.y - kRadius / 2});

    EXPECT_EQ(stick().BaseScreenPosition(), elsewhere);
    EXPECT_EQ(stick().Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick().Vertical(), 0.5f);
}

// While hidden it sees no input; shown again under a held pointer, the drag starts afresh.
TEST_F(JoystickTest, ShownAgainUnderAHeldPointerStartsWhereThePointerIs) {
    Press(kDown);
    DragTo({kDown.x + kRadius, kDown.y});
    t.Find("Ui").SetActive(false);
    t.Step();

    const Vec2 elsewhere{100, 800};
    t.Input().PointerUp({kDown.x + kRadius, kDown.y});
    t.Step();
    Press(elsewhere);
    DragTo({elsewhere.x, elsewhere.y + 20});
    t.Find("Ui").SetActive(true);
    t.Step();

    EXPECT_EQ(stick().BaseScreenPosition(), (Vec2{elsewhere.x, elsewhere.y + 20}));
    EXPECT_EQ(stick().Vertical(), 0);
}

}  // namespace
}  // namespace th
