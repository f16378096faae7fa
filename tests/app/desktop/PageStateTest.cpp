#include "app/desktop/PageState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/desktop/ButtonPresser.h"
#include "app/desktop/CameraView.h"
#include "app/desktop/InterfaceLayout.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// As in ButtonPresserTest, on the default 540x960 screen: Play spans x 170..370, y 430..530;
// Cover, dimmed and drawn after it, covers its right half (x 270..370).
class PageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "Button", "size": [400, 200]}]},
            {"name": "Cover", "components": [{"type": "Button", "interactable": false,
                "size": [200, 200], "offset": [100, 0]}]}]}]})");
        t.Step();
        t.Get<Button>("Play").AddClickListener([this] { ++clicks; });
    }
    void Redraw() {
        const CameraView camera =
            CameraView::Looking({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960.0f);
        presser.SetHits(ButtonHitsOf(LayOutInterface(t.engine, camera)));
    }
    nlohmann::json Rects(float pixelRatio) {
        return nlohmann::json::parse(PageStateLine(t.engine, presser, pixelRatio))["buttonRects"];
    }

    TestEngine t;
    ButtonPresser presser;
    int clicks = 0;
};

// A button counts as one a player can press only where a tap reaches it: a button half hidden
// under another, at the middle of its box, does not; once uncovered it does, in CSS pixels.
TEST_F(PageStateTest, ButtonRectsNameWhatATapAtTheirMiddleWouldPress) {
    Redraw();
    EXPECT_EQ(Rects(1), nlohmann::json::object());
    EXPECT_FALSE(PressButtonNamed(presser, "Play"));

    t.Find("Cover").SetActive(false);
    Redraw();
    EXPECT_EQ(Rects(1)["Play"], nlohmann::json::parse("[170, 430, 200, 100]"));
    EXPECT_EQ(Rects(2)["Play"], nlohmann::json::parse("[85, 215, 100, 50]"))
        << "two drawable pixels a CSS pixel";
    EXPECT_FALSE(Rects(1).contains("Cover"));

    EXPECT_TRUE(PressButtonNamed(presser, "Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(PressButtonNamed(presser, "Cover")) << "hidden";
    EXPECT_FALSE(PressButtonNamed(presser, "Nothing"));
}

}  // namespace
}  // namespace th
