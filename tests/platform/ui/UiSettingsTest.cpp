/*
 * Loads widgets from scene text and reads the settings back through their accessors, then drives a
 * slider through its setters. The first test covers both explicit values and what a widget reports
 * when a setting is left out, and ends with a scene that must be refused. The second reuses one
 * slider for a table of ranges, including empty and reversed ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace th {
namespace {

TEST(UiSettings, EveryWidgetReadsItsSceneSettings) {
    TestEngine t;
    t.Load(
        R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas", "referenceResolution": [720, 1280]}],
        "children": [
            {"name": "Wood", "components": [{"type": "Text", "text": "12", "anchor": [0, 0], "pivot": [0, 1],
                                             "size": [300, 80], "offset": [40, 120]}]},
            {"name": "Buy", "components": [{"type": "Button", "interactable": false, "label": "Buy"}]},
            {"name": "Hp", "components": [{"type": "Slider", "min": 10, "max": 50, "value": 20}]},
            {"name": "Fade", "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
            {"name": "Hand", "components": [{"type": "Image", "sprite": "sprites/hand.png", "placement": "screenPixels"}]}]}]})");

    EXPECT_EQ(t.Get<Canvas>("Ui").ReferenceResolution(), (Vec2{720, 1280}));
    const Text& wood = t.Get<Text>("Wood");
    EXPECT_EQ(wood.Value(), "12");
    // The pivot [0, 1] puts the widget's bottom-left corner on the offset: x runs from 40 to 40 +
    // 300 = 340, and y from 120 - 80 = 40 to 120.
    EXPECT_EQ(wood.LayoutRect().min, (Vec2{40, 40}));
    EXPECT_EQ(wood.LayoutRect().max, (Vec2{340, 120}));
    EXPECT_FALSE(t.Get<Button>("Buy").IsInteractable());
    EXPECT_EQ(t.Get<Button>("Buy").Label(), "Buy");
    // (20 - 10) / (50 - 10) = 0.25, so the minimum counts as the empty end of the bar.
    EXPECT_FLOAT_EQ(t.Get<Slider>("Hp").Fraction(), 0.25f);
    EXPECT_EQ(t.Get<Image>("Fade").ImageColor(), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(t.Get<Image>("Fade").Sprite(), "");
    EXPECT_FALSE(t.Get<Image>("Fade").IsPlacedInScreenPixels());
    EXPECT_EQ(t.Get<Image>("Hand").Sprite(), "sprites/hand.png");
    EXPECT_TRUE(t.Get<Image>("Hand").IsPlacedInScreenPixels());

    // The message has to carry the JSON path of the bad value, so that a mistake can be found in a
    // large scene.
    const std::string error = t.LoadError(
        R"({"objects": [{"name": "Hand", "components": [{"type": "Image", "placement": "pixels"}]}]})");
    EXPECT_NE(error.find("/objects/0/components/0/placement"), std::string::npos) << error;
}

TEST(UiSettings, SliderFractionStaysWithinTheBar) {
    struct Case {
        float min, max, value, fraction;
    };
    // Values outside the range stop at 1 or 0. The ranges 5..5 and 10..0 have no positive width,
    // and both must give 0 instead of a division by zero or a negative share.
    const Case cases[] = {
        {0, 100, 25, 0.25f}, {0, 100, 150, 1}, {0, 100, -5, 0}, {5, 5, 5, 0}, {10, 0, 5, 0},
    };
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Bar", "components": [{"type": "Slider"}]}]})");
    Slider& bar = t.Get<Slider>("Bar");
    for (const Case& c : cases) {
        bar.SetMinValue(c.min);
        bar.SetMaxValue(c.max);
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(bar.Fraction(), c.fraction) << c.min << ".." << c.max << " at " << c.value;
    }
}

}  // namespace
}  // namespace th
