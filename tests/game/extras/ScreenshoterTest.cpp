/*
 * Presses the screenshot key across a scene reload and a resize, and compares the saved file names
 * with the expected ones. The number in the name is a static counter that outlives the component,
 * while the size is that of the screen at the time of the press.
 */
#include "game/extras/Screenshoter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace th {
namespace {

constexpr const char* kScene = R"({"objects": [{"name": "Tool", "components": [{"type": "Screenshoter"}]}]})";

// Shot(800, 600, 4) gives "Screenshots/800x600_4.png".
std::string Shot(int width, int height, int index) {
    return "Screenshots/" + std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(index) +
           ".png";
}

// The counter belongs to the run, so the names are counted from wherever it stands.
TEST(Screenshoter, OnePicturePerPressNumberedAcrossReloadsAndResizes) {
    const int first = Screenshoter::index;
    TestEngine t;
    t.Load(kScene, "shots.scene.json");
    t.Step();
    t.Input().KeyDown(Key::Digit1);
    t.Step(5);
    EXPECT_EQ(t.Capture().Saved(), (std::vector{Shot(540, 960, first)})) << "a held key gives no more";

    const ObjectId before = t.Find("Tool").Id();
    t.engine.RequestSceneLoad(t.engine.ActiveSceneName());
    t.Step();
    // A new id proves that the component was made afresh, so a counter kept in it would have
    // started over.
    ASSERT_NE(t.Find("Tool").Id(), before) << "reloaded";
    t.engine.Screen().width = 800;
    t.engine.Screen().height = 600;
    t.Input().KeyDown(Key::Digit1);
    t.Step();
    t.Input().KeyDown(Key::Escape);
    t.Step();
    EXPECT_EQ(t.Capture().Saved(), (std::vector{Shot(540, 960, first), Shot(800, 600, first + 1)}));
    EXPECT_EQ(Screenshoter::index, first + 2);
}

}  // namespace
}  // namespace th
