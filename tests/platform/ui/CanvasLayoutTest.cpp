#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A 1080x1920 canvas with a corner badge (anchored bottom right, pulled in by its offset), an
// icon inside the badge, and a bar centred on the top edge.
constexpr const char* kScene = R"({"objects": [
    {"name": "Ui", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
        {"name": "Badge", "components": [{"type": "Image",
            "anchor": [1, 1], "pivot": [1, 1], "size": [200, 100], "offset": [-20, -10]}], "children": [
            {"name": "Icon", "components": [{"type": "Image",
                "anchor": [0, 0], "pivot": [0, 0], "size": [50, 50], "offset": [10, 10]}]}]},
        {"name": "Bar", "components": [{"type": "Image",
            "anchor": [0.5, 0], "pivot": [0.5, 0], "size": [400, 40]}]}]}]})";

TEST(CanvasLayout, AnchorPivotAndOffsetPlaceWidgetsOnScreensOfAnyShape) {
    struct Case {
        const char* name;
        Vec2 screen;
        float bannerHeight;
        float scale;
        Rect badge, icon, bar;  // screen pixels
    };
    const Case cases[] = {
        // The reference shape at half size: everything simply halves.
        {"portrait 540x960",
         {540, 960},
         0,
         0.5f,
         {{430, 905}, {530, 955}},
         {{435, 910}, {460, 935}},
         {{170, 0}, {370, 20}}},
        // The interface keeps above the ad banner: over a banner 75 pixels tall it is the
        // 540x960 layout, its bottom-right badge clear of the strip.
        {"portrait 540x960 over a banner",
         {540, 1035},
         75,
         0.5f,
         {{430, 905}, {530, 955}},
         {{435, 910}, {460, 935}},
         {{170, 0}, {370, 20}}},
        // A square screen fits the height; the canvas widens to 1920 reference pixels.
        {"square 1080x1080",
         {1080, 1080},
         0,
         0.5625f,
         {{956.25f, 1018.125f}, {1068.75f, 1074.375f}},
         {{961.875f, 1023.75f}, {990, 1051.875f}},
         {{427.5f, 0}, {652.5f, 22.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        t.engine.Screen().width = c.screen.x;
        t.engine.Screen().height = c.screen.y;
        t.engine.Screen().bottomInset = c.bannerHeight;
        t.Load(kScene);
        EXPECT_FLOAT_EQ(t.Get<Canvas>("Ui").ScaleFactor(), c.scale);
        const std::pair<const char*, Rect> widgets[] = {{"Badge", c.badge}, {"Icon", c.icon}, {"Bar", c.bar}};
        for (const auto& [name, expected] : widgets) {
            const Rect actual = t.Get<Image>(name).ScreenRect();
            EXPECT_FLOAT_EQ(actual.min.x, expected.min.x) << name;
            EXPECT_FLOAT_EQ(actual.min.y, expected.min.y) << name;
            EXPECT_FLOAT_EQ(actual.max.x, expected.max.x) << name;
            EXPECT_FLOAT_EQ(actual.max.y, expected.max.y) << name;
        }
    }
}

TEST(CanvasLayout, WorldCanvasStandsAboveWhatItFollowsWhileThatExists) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"id": "raider", "name": "Raider", "position": [4, 0, 2]},
        {"name": "HpBar", "position": [-1, 0, 0], "components": [
            {"type": "Canvas", "mode": "world", "follow": "@raider", "worldOffset": [0, 2.5, 0]}]}]})");
    const Canvas& bar = t.Get<Canvas>("HpBar");
    EXPECT_TRUE(bar.IsWorldSpace());
    t.Find("Raider").Transform().SetPosition({5, 0, 2});
    EXPECT_EQ(bar.WorldPosition(), (Vec3{5, 2.5f, 2}));

    t.engine.Destroy(t.Find("Raider"));
    t.Step();
    EXPECT_EQ(bar.WorldPosition(), (Vec3{-1, 2.5f, 0}));
}

}  // namespace
}  // namespace th
