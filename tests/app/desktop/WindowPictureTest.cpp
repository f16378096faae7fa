// What the window really shows, read back from its finished frames: panels opening and fading,
// the full-screen fade over everything, labels and bars over the world, sprites, and a sky and
// fog that a component changes after the scene has loaded. Frames are painted by the window's
// own painter, in the order the game's window uses. With TH_TEST_PICTURES set to a folder, the
// frames the checks look at are saved there as PNGs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/desktop/WindowFixture.h"
#include "platform/core/Fields.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/SkyMaterial.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace th {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A level's look, applied when it is created, as the game's level does it: its sky material
// and its fog colour.
class LevelLook final : public Component {
public:
    void Describe(Fields& f) override {
        f("sky", _sky);
        f("fogColor", _fogColor);
    }
    void OnCreate() override {
        _sky->Apply();
        World().Environment().fogColor = _fogColor;
    }

private:
    Ref<SkyMaterial> _sky;
    Color _fogColor;
};

// One flat colour everywhere the world shows nothing, so what the interface adds stands out.
constexpr const char* kPlainSky =
    R"("environment": {"skyTop": "#203040", "skyHorizon": "#203040", "fogColor": "#203040"})";
constexpr Rgb kSky{0x20, 0x30, 0x40};

class WindowPictureTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const PixelSize drawable = window->DrawableSize();
        if (drawable.width != kWidth || drawable.height != kHeight) {
            GTEST_SKIP() << "the display shrank the window to " << drawable.width << "x" << drawable.height;
        }
    }

    Picture Paint(const std::string& saveAs) {
        EXPECT_TRUE(painter->Paint(t.engine, *ui, 0, kWidth, kHeight));
        return ReadBack(kWidth, kHeight, saveAs);
    }

    TestEngine t;
};

// A popup's panel (600x600 reference pixels, 300x300 on screen) grows from half size and fades
// in over half a second with the game paused, and its button works only once it shows.
TEST_F(WindowPictureTest, APanelOpensByScalingAndFadingInWhileTheGameIsPaused) {
    t.Load(std::string("{") + kPlainSky + R"(, "objects": [
        {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "Image", "size": [600, 600], "color": "#ffffff"},
                {"type": "Animator", "rig": "none"},
                {"type": "PoseTransition", "closedScale": [0.5, 0.5, 1], "closedAlpha": 0, "length": 0.5}],
             "children": [{"name": "Ok", "components": [{"type": "Button", "size": [300, 120],
                "offset": [0, 180], "color": "#30a030"}]}]}]}]})");
    t.SetTimeScale(0);
    t.Step();
    const Rgb white{255, 255, 255};
    constexpr int kInsideThreeQuarters = 270 + 100, kOutsideThreeQuarters = 270 + 130;

    Picture closed = Paint("panel-closed");
    EXPECT_TRUE(Near(closed.At(270, 400), kSky, 2)) << Shown(closed.At(270, 400));
    EXPECT_FALSE(ui->WantsPointerAt({270, 570})) << "a faded-out button is not there to press";

    t.Get<Animator>("Panel").SetBool("IsOpen", true);
    t.Step(15, 1.0f / 60);  // a quarter second: halfway, three quarters of the size, half faded in
    Picture halfway = Paint("panel-halfway");
    const Rgb mixed{(255 + kSky.r) / 2, (255 + kSky.g) / 2, (255 + kSky.b) / 2};
    EXPECT_TRUE(Near(halfway.At(kInsideThreeQuarters, 400), mixed, 4))
        << Shown(halfway.At(kInsideThreeQuarters, 400));
    EXPECT_TRUE(Near(halfway.At(kOutsideThreeQuarters, 400), kSky, 2))
        << Shown(halfway.At(kOutsideThreeQuarters, 400));

    t.Step(15, 1.0f / 60);
    Picture open = Paint("panel-open");
    EXPECT_TRUE(Near(open.At(kOutsideThreeQuarters, 400), white, 1))
        << Shown(open.At(kOutsideThreeQuarters, 400));
    EXPECT_TRUE(ui->WantsPointerAt({270, 570}));
}

// The fade sits on the top canvas and covers the world, a bar over it, a popup with its button
// and text, and the joystick the player holds: the game sets its alpha every frame.
TEST_F(WindowPictureTest, TheFullScreenFadeIsDrawnOverEverything) {
    t.Load(std::string("{") + kPlainSky + R"(, "objects": [
        {"name": "Camera", "position": [0, 10, -10], "rotation": [45, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Ground", "components": [{"type": "MeshView", "size": [30, 0.2, 30], "color": "#60a040"}]},
        {"name": "Bar", "position": [0, 1, -6], "components": [{"type": "Canvas", "mode": "world",
            "referenceResolution": [200, 30]}], "children": [
            {"name": "Hp", "components": [{"type": "Slider", "size": [200, 30], "value": 0.5}]}]},
        {"name": "Popups", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
            {"name": "Popup", "components": [{"type": "Image", "size": [700, 500], "color": "#f0e0c0", "rounding": 40}],
             "children": [
                {"name": "Title", "components": [{"type": "Text", "text": "YOU WIN", "size": [600, 120],
                    "offset": [0, -120], "color": "#803010"}]},
                {"name": "Again", "components": [{"type": "Button", "label": "PLAY", "size": [400, 140],
                    "offset": [0, 100]}]}]}]},
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Stick", "components": [{"type": "Joystick", "size": [1080, 1920]}]}]},
        {"name": "Fader", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
            {"name": "Faid", "components": [{"type": "Image", "size": [1080, 1920], "color": [0.1, 0.2, 0.3, 0]}]}]}]})");
    t.Input().PointerDown({100, 800});
    t.Step();
    t.Input().PointerMove({160, 760});
    t.Step();
    Image& fade = t.Get<Image>("Faid");

    Picture clear = Paint("fade-clear");
    // The frame under the fade does hold all of it: the popup's face, its button, the bar's fill
    // low on the screen, the joystick.
    EXPECT_TRUE(Near(clear.At(270, 400), {0xf0, 0xe0, 0xc0}, 2)) << Shown(clear.At(270, 400));
    EXPECT_FALSE(Near(clear.At(220, 874), clear.At(400, 700), 30)) << "the bar";
    EXPECT_FALSE(Near(clear.At(270, 530), {0xf0, 0xe0, 0xc0}, 30)) << "the button";
    EXPECT_FALSE(Near(clear.At(160, 760), clear.At(500, 900), 30)) << "the joystick's handle";

    fade.SetColor({0.1f, 0.2f, 0.3f, 1});
    Picture black = Paint("fade-opaque");
    const Rgb fadeColour{26, 51, 77};
    int uncovered = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uncovered += !Near(black.At(x, y), fadeColour, 1);
        }
    }
    EXPECT_EQ(uncovered, 0) << "pixels showing through the opaque fade";

    fade.SetColor({0.1f, 0.2f, 0.3f, 0.5f});
    Picture half = Paint("fade-half");
    int wrong = 0;
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) {
            const Rgb under = clear.At(x, y);
            const Rgb expected{(under.r + fadeColour.r) / 2, (under.g + fadeColour.g) / 2,
                               (under.b + fadeColour.b) / 2};
            wrong += !Near(half.At(x, y), expected, 3);
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels not evenly dimmed by the half-way fade";
}

// A bar and a "+5" over a pickup, seen by a camera looking down at an angle and turned aside:
// both stay upright and square to the screen, the bar filled from its left to its value.
TEST_F(WindowPictureTest, LabelsAndBarsOverTheWorldFaceTheCamera) {
    t.Load(std::string("{") + kPlainSky + R"(, "objects": [
        {"name": "Camera", "position": [-6, 8, -8], "rotation": [35, 35, 0], "components": [{"type": "Camera"}]},
        {"id": "pickup", "name": "Pickup", "position": [0, 0, 0]},
        {"name": "Indicator", "components": [{"type": "Canvas", "mode": "world", "follow": "@pickup",
            "worldOffset": [0, 1, 0], "referenceResolution": [300, 160], "worldScale": 0.01}], "children": [
            {"name": "Gain", "components": [{"type": "Text", "text": "+5", "fontSize": 90, "color": "#ffe020",
                "size": [300, 110], "anchor": [0.5, 0], "pivot": [0.5, 0]}]},
            {"name": "Hp", "components": [{"type": "Slider", "value": 0.5, "size": [300, 40], "anchor": [0.5, 1],
                "pivot": [0.5, 1], "fillColor": "#40e040", "backgroundColor": "#101010"}]}]}]})");
    t.Step();
    Picture picture = Paint("world-labels");

    int yellow = 0, greenMinX = kWidth, greenMaxX = -1, greenMinY = kHeight, greenMaxY = -1, darkMaxX = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = picture.At(x, y);
            yellow += c.r > 200 && c.g > 180 && c.b < 80;
            if (Near(c, {0x40, 0xe0, 0x40}, 8)) {
                greenMinX = std::min(greenMinX, x), greenMaxX = std::max(greenMaxX, x);
                greenMinY = std::min(greenMinY, y), greenMaxY = std::max(greenMaxY, y);
            }
            if (Near(c, {0x10, 0x10, 0x10}, 6)) {
                darkMaxX = std::max(darkMaxX, x);
            }
        }
    }
    EXPECT_GT(yellow, 200) << "the label's glyphs";
    ASSERT_GE(greenMaxX, 0) << "no bar fill drawn";
    // Upright: the fill (150x40 reference pixels) is a flat strip, the empty part to its right.
    EXPECT_GT(greenMaxX - greenMinX, 3 * (greenMaxY - greenMinY));
    EXPECT_GT(darkMaxX, greenMaxX + (greenMaxX - greenMinX) / 2);
}

// The icons show as drawn; one that is missing is said once and drawn as its plain rectangle.
// The hand, placed in screen pixels with its fingertip as pivot and a quarter turn anticlockwise,
// points left from the spot: its palm lies to the right of the fingertip, not below it.
TEST_F(WindowPictureTest, ImagesShowTheirSpritesAndAMissingOneIsAPlainRectangle) {
    t.Load(std::string("{") + kPlainSky + R"(, "objects": [
        {"name": "Ui", "components": [{"type": "Canvas", "referenceResolution": [540, 960]}], "children": [
            {"name": "Gold", "components": [{"type": "Image", "sprite": "sprites/gold.png", "size": [128, 128],
                "anchor": [0, 0], "pivot": [0, 0], "offset": [20, 20]}]},
            {"name": "Lost", "components": [{"type": "Image", "sprite": "sprites/lost.png", "size": [100, 100],
                "color": "#c03030", "anchor": [1, 0], "pivot": [1, 0], "offset": [-20, 20]}]},
            {"name": "Hand", "position": [270, 300, 0], "rotation": [0, 0, 90], "components": [
                {"type": "Image", "sprite": "sprites/hand.png", "placement": "screenPixels", "size": [128, 128],
                 "pivot": [0.36, 0.06]}]}]}]})");
    t.Step();
    Picture first = Paint("sprites");
    Picture second = Paint("sprites-again");

    const Rgb coin = first.At(84, 84);
    EXPECT_TRUE(coin.r > 200 && coin.g > 140 && coin.b < 110) << "the coin's face: " << Shown(coin);
    EXPECT_TRUE(Near(first.At(20 + 2, 20 + 2), kSky, 2)) << "the sprite's clear corner";
    EXPECT_TRUE(Near(second.At(470, 70), {0xc0, 0x30, 0x30}, 2)) << Shown(second.At(470, 70));
    std::size_t warnings = 0;
    for (const std::string& line : t.Log().Lines()) {
        warnings += line.find("Image on Lost: sprite \"sprites/lost.png\"") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);

    // The fingertip is at window pixel (270, 660); the palm, 20 right and 84 down of it in the
    // upright picture, is turned to 84 right and 20 up.
    EXPECT_TRUE(Near(first.At(270 + 84, 660 - 20), {255, 255, 255}, 10)) << Shown(first.At(354, 640));
    EXPECT_TRUE(Near(first.At(270 + 20, 660 + 84), kSky, 2)) << Shown(first.At(290, 744));
}

// The scene file's sky is replaced when the level is created, and its fog again later in play;
// each look is the one drawn. The camera looks level: the sky's top colour above, the fog's below.
TEST_F(WindowPictureTest, SkyAndFogChangedAfterLoadingAreTheOnesDrawn) {
    t.engine.ComponentTypes().Register<LevelLook>("LevelLook");
    t.Load(R"({"environment": {"skyTop": "#ffffff", "skyHorizon": "#ffffff", "fogColor": "#ffffff"},
        "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 90}]},
        {"id": "storm", "name": "Storm", "components": [
            {"type": "SkyMaterial", "name": "storm", "top": "#e00000", "horizon": "#00e000"}]},
        {"name": "Level", "components": [{"type": "LevelLook", "sky": "@storm/SkyMaterial", "fogColor": "#0000e0"}]}]})");
    t.Step();
    Picture storm = Paint("sky-storm");
    const Rgb top = storm.At(270, 0), horizon = storm.At(270, 479), bottom = storm.At(270, 959);
    EXPECT_TRUE(top.r > 150 && top.g < 100 && top.b < 30) << Shown(top);
    EXPECT_TRUE(horizon.g > 200 && horizon.r < 30 && horizon.b < 30) << Shown(horizon);
    EXPECT_TRUE(Near(bottom, {0, 0, 0xe0}, 2)) << Shown(bottom);

    t.engine.Environment().fogColor = {1, 1, 0, 1};
    t.Step();
    EXPECT_TRUE(Near(Paint("sky-fog-changed").At(270, 959), {255, 255, 0}, 2));
}

}  // namespace
}  // namespace th
