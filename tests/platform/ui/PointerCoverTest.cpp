#include "platform/ui/PointerCover.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace th {
namespace {

// On the default 540x960 screen the 1080x1920 canvas shows at half size. A 600x600 panel in the
// middle covers x 120..420, y 330..630, with a dimmed button on it at its top left (120..220,
// 330..380); below it stand a button that can be pressed (y 710..760), a dimmed one beside it and
// a plain picture that does not block; a panel faded out to nothing sits at the top.
constexpr const char* kScene =
    R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "Image", "size": [600, 600], "blocksPointer": true}], "children": [
      {"name": "Locked", "components": [{"type": "Button", "interactable": false, "size": [200, 100],
        "anchor": [0, 0], "pivot": [0, 0]}]}]},
    {"name": "Go", "components": [{"type": "Button", "size": [200, 100], "offset": [-200, 510]}]},
    {"name": "Off", "components": [{"type": "Button", "interactable": false, "size": [200, 100], "offset": [200, 510]}]},
    {"name": "Picture", "components": [{"type": "Image", "size": [200, 200], "offset": [0, -700]}]},
    {"name": "Faded", "components": [{"type": "Image", "size": [300, 150], "offset": [0, -850], "blocksPointer": true},
      {"type": "Animator", "rig": "none"}, {"type": "PoseTransition", "closedAlpha": 0, "length": 0}]}]}]})";

TEST(PointerCover, APressIsTheInterfacesOnAPanelOrAPressableButtonOnly) {
    TestEngine t;
    t.Load(kScene);
    t.Step();
    struct Case {
        const char* where;
        Vec2 point;
        bool taken;
    };
    const Case cases[] = {
        {"on the panel", {300, 500}, true},
        {"on the dimmed button on the panel", {150, 350}, true},
        {"on the pressable button", {170, 750}, true},
        {"on the dimmed button off the panels", {370, 750}, false},
        {"on a plain picture", {270, 130}, false},
        {"on a panel faded out", {270, 55}, false},
        {"on nothing", {20, 900}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceTakesPointerAt(t.engine, c.point), c.taken) << c.where;
    }
    t.Find("Panel").SetActive(false);
    EXPECT_FALSE(InterfaceTakesPointerAt(t.engine, {300, 500})) << "a panel switched off";
}

// A dimming backdrop as large as the canvas covers a landscape screen's widened sides too.
TEST(PointerCover, ABackdropCoversTheWholeScreenWhateverItsAspect) {
    TestEngine t;
    t.engine.Screen().width = 1600;
    t.engine.Screen().height = 900;
    t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Dim", "components": [{"type": "Image", "size": [1080, 1920], "blocksPointer": true}]}]}]})");
    t.Step();
    EXPECT_TRUE(InterfaceTakesPointerAt(t.engine, {20, 450}));
    EXPECT_TRUE(InterfaceTakesPointerAt(t.engine, {1580, 450}));
}

}  // namespace
}  // namespace th
