/*
 * Checks where interface widgets land on the screen, in what order they are drawn and how faded
 * they are. Apart from the backdrop check, which calls a size rule directly, a test loads a JSON
 * scene into a TestEngine, steps it once and hands it with a camera to LayOutInterface. The
 * returned list is in draw order, and the helpers look elements up in it by object name, so names
 * within a scene must differ. Expected rectangles are in screen pixels with y growing downwards,
 * while widget sizes in the scenes are in the canvas's reference pixels.
 */
#include "app/desktop/InterfaceLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/CameraView.h"
#include "platform/ui/Canvas.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// A camera 10 units in front of the origin looking at it, on the default 540x960 screen.
CameraView FacingOrigin() {
    // The 60 degrees are the vertical angle: at the origin, 10 units off, half the screen's height
    // covers 10 * tan 30 = 5.77 units, so a unit is 480 / 5.77 = 83 pixels. The aspect is fixed at
    // 540:960; the one test that changes the screen size has no world canvas, so it does not
    // depend on it.
    return CameraView::Looking({0, 0, -10}, {0, 0, 1}, {0, 1, 0}, 60, 0.3f, 200, 540.0f / 960.0f);
}

// Keeps the list's order, so comparing the result with a list of names checks the order and, at
// the same time, that nothing else was drawn.
std::vector<std::string> NamesInDrawOrder(const std::vector<UiElement>& elements) {
    std::vector<std::string> names;
    for (const UiElement& element : elements) {
        names.push_back(element.widget->Object().Name());
    }
    return names;
}

// Returns a reference into the caller's vector, so that vector must outlive it; do not pass a
// temporary and keep the result. The first match wins.
const UiElement& ElementOf(const std::vector<UiElement>& elements, const std::string& name) {
    for (const UiElement& element : elements) {
        if (element.widget->Object().Name() == name) {
            return element;
        }
    }
    // Throwing makes a missing element fail the test with its name, where a returned null would
    // have to be checked at each use.
    throw std::runtime_error("nothing drawn for " + name);
}

TEST(InterfaceLayoutTest, DrawsWorldCanvasesFarFirstThenScreenCanvasesBySortOrder) {
    TestEngine t;
    // Seen from z = -10, Near is 5 units deep, Far 30, and Behind lies at the camera's back. Inner
    // is a canvas nested in Top with a sort order of its own, and Hidden is switched off.
    t.Load(R"({"objects": [
        {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
            {"name": "Panel", "components": [{"type": "Image"}], "children": [
                {"name": "Ok", "components": [{"type": "Button"}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Text"}]},
            {"name": "Inner", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
                {"name": "Counter", "components": [{"type": "Text"}]}]}]},
        {"name": "Bottom", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
            {"name": "Stick", "components": [{"type": "Joystick"}]}]},
        {"name": "Near", "position": [0, 0, -5], "components": [{"type": "Canvas", "mode": "world"}],
         "children": [{"name": "NearBar", "components": [{"type": "Slider"}]}]},
        {"name": "Far", "position": [0, 0, 20], "components": [{"type": "Canvas", "mode": "world"}],
         "children": [{"name": "FarBar", "components": [{"type": "Slider"}]}]},
        {"name": "Behind", "position": [0, 0, -20], "components": [{"type": "Canvas", "mode": "world"}],
         "children": [{"name": "BehindBar", "components": [{"type": "Slider"}]}]}]})");
    t.Step();

    const std::vector<UiElement> elements = LayOutInterface(t.engine, FacingOrigin());
    // World canvases come first, the deeper one before the nearer, then screen canvases by sort
    // order: Stick at -1, Counter at 1, Panel and Ok at 5. Counter precedes Panel although its
    // canvas is a child of Top, because the nested canvas sorts by its own number. Within a canvas
    // a parent is drawn before its child. BehindBar and the inactive Hidden are absent.
    EXPECT_EQ(NamesInDrawOrder(elements),
              (std::vector<std::string>{"FarBar", "NearBar", "Stick", "Counter", "Panel", "Ok"}));
    EXPECT_EQ(ElementOf(elements, "Ok").kind, UiElementKind::Button);
    EXPECT_EQ(ElementOf(elements, "Stick").kind, UiElementKind::Joystick);
}

TEST(InterfaceLayoutTest, ScreenCanvasScalesItsReferencePixelsToTheScreen) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Button",
            "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [400, 200], "offset": [0, -100]}]}]}]})");
    t.Step();

    const std::vector<UiElement> elements = LayOutInterface(t.engine, FacingOrigin());
    const UiElement& play = ElementOf(elements, "Play");
    // 1080x1920 on 540x960 is half size: 200x100 pixels, 50 above the bottom edge.
    EXPECT_FLOAT_EQ(play.scale, 0.5f);
    // The anchor and pivot put the button's bottom centre at (270, 960), and the offset of -100
    // lifts it by 100 * 0.5 = 50 pixels. That gives y 810..910, and x 270 - 100 to 270 + 100.
    EXPECT_EQ(play.rect.min, (Vec2{170, 810}));
    EXPECT_EQ(play.rect.max, (Vec2{370, 910}));
}

TEST(InterfaceLayoutTest, WorldCanvasIsCentredOnItsProjectedAnchorAndSizedByDistance) {
    TestEngine t;
    t.Load(R"({"objects": [
        {"id": "tree", "name": "Tree", "position": [0, 1, 0]},
        {"name": "Bars", "components": [{"type": "Canvas", "mode": "world", "follow": "@tree",
            "worldOffset": [0, 1, 0], "referenceResolution": [200, 40], "worldScale": 0.01}], "children": [
            {"name": "Hp", "components": [{"type": "Slider", "size": [200, 40]}]}]}]})");
    t.Step();
    const CameraView camera = FacingOrigin();

    const std::vector<UiElement> elements = LayOutInterface(t.engine, camera);
    const UiElement& hp = ElementOf(elements, "Hp");
    float x = 0, y = 0, depth = 0;
    // The followed tree stands at y = 1 and worldOffset adds 1 more, so the canvas's anchor is (0,
    // 2, 0).
    ASSERT_TRUE(camera.Project({0, 2, 0}, 540, 960, x, y, depth));
    // worldScale is world units per reference pixel, so multiplying by the pixels per unit at the
    // anchor's depth gives screen pixels per reference pixel: about 0.01 * 83 = 0.83, making the
    // 200 wide bar some 166 pixels wide.
    const float scale = 0.01f * camera.PixelsPerUnit(depth, 960);
    EXPECT_FLOAT_EQ(hp.scale, scale);
    EXPECT_NEAR((hp.rect.min.x + hp.rect.max.x) / 2, x, 1e-3f);
    EXPECT_NEAR((hp.rect.min.y + hp.rect.max.y) / 2, y, 1e-3f);
    EXPECT_NEAR(hp.rect.Size().x, 200 * scale, 1e-3f);
    EXPECT_LT(y, 480) << "above the screen centre, where the bar stands over the tree";
}

TEST(InterfaceLayoutTest, ImageAsLargeAsTheReferenceResolutionIsABackdrop) {
    struct Case {
        const char* name;
        Vec2 size;
        bool backdrop;
    };
    const Case cases[] = {
        {"exactly the reference resolution", {1080, 1920}, true},
        {"larger both ways", {1200, 2400}, true},
        {"one pixel short in height", {1080, 1919}, false},
        {"full width, half height", {1080, 960}, false},
    };
    for (const Case& c : cases) {
        // Both dimensions must reach the reference: a full width does not make up for a short
        // height.
        EXPECT_EQ(IsBackdrop(c.size, {1080, 1920}), c.backdrop) << c.name;
    }
}

TEST(InterfaceLayoutTest, FadeCoversScreensOfEveryAspect) {
    struct Case {
        const char* name;
        Vec2 screen;
        Rect card;  // the 800x1920 card, laid out as is
    };
    const Case cases[] = {
        {"taller than 9:16", {540, 1200}, {{70, 120}, {470, 1080}}},
        {"landscape", {960, 540}, {{367.5f, 0}, {592.5f, 540}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        // Set before the layout, which reads the screen's size from the engine.
        t.engine.Screen().width = c.screen.x;
        t.engine.Screen().height = c.screen.y;
        t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fade", "components": [{"type": "Image", "size": [1080, 1920]}]},
            {"name": "Card", "components": [{"type": "Image", "size": [800, 1920]}]}]}]})");
        t.Step();

        const std::vector<UiElement> elements = LayOutInterface(t.engine, FacingOrigin());
        // Fade is as large as the reference resolution, so it is stretched over the whole screen;
        // by scale alone it would leave bare strips, such as y 0..120 on the 540x1200 screen.
        EXPECT_EQ(ElementOf(elements, "Fade").rect.min, (Vec2{0, 0}));
        EXPECT_EQ(ElementOf(elements, "Fade").rect.max, c.screen);
        // Card is narrower than the reference, so it keeps its shape and is centred at the smaller
        // of the two ratios. On 540x1200 that is min(540/1080, 1200/1920) = 0.5, giving 400x960;
        // on 960x540 it is 540/1920 = 0.28125, giving 225x540.
        const Rect card = ElementOf(elements, "Card").rect;
        EXPECT_NEAR(card.min.x, c.card.min.x, 1e-3f);
        EXPECT_NEAR(card.min.y, c.card.min.y, 1e-3f);
        EXPECT_NEAR(card.max.x, c.card.max.x, 1e-3f);
        EXPECT_NEAR(card.max.y, c.card.max.y, 1e-3f);
    }
}

// The promotional hand stands where the pointer is: at its world position, in screen pixels up
// from the bottom left, its size still in the canvas's reference pixels (1080x1920 shown at half
// size), its scale and turn its own, whatever the panel above it does.
TEST(InterfaceLayoutTest, AWidgetPlacedInScreenPixelsStandsAtItsPositionFromTheBottomLeft) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "scale": [0.5, 0.5, 1], "components": [{"type": "Image"}], "children": [
            {"name": "Hand", "scale": [2, 2, 1], "rotation": [0, 0, 90],
             "components": [{"type": "Image", "placement": "screenPixels", "size": [80, 120], "pivot": [0.25, 0]}]}]}]}]})");
    t.Find("Hand").Transform().SetPosition({100, 200, 0});
    t.Step();

    const std::vector<UiElement> elements = LayOutInterface(t.engine, FacingOrigin());
    const UiElement& hand = ElementOf(elements, "Hand");
    // 200 up from the bottom is y = 960 - 200 = 760. The 80x120 image is 40x60 at half size, and
    // the pivot (0.25, 0) puts a quarter of its width, 10 pixels, left of the point and all its
    // height below. The rect leaves out the hand's own scale and turn, which are in the transform.
    EXPECT_EQ(hand.rect.min, (Vec2{90, 760}));
    EXPECT_EQ(hand.rect.max, (Vec2{130, 820}));
    // Twice the size and a quarter turn anticlockwise about the fingertip at (100, 760): the
    // bottom right corner, 30 right and 60 down of it, goes 120 right and 60 up.
    const Vec2 corner = hand.transform.Apply(hand.rect.max);
    EXPECT_NEAR(corner.x, 220, 1e-3f);
    EXPECT_NEAR(corner.y, 700, 1e-3f);
    // The pivot is the fixed point of the scale and turn, so it must come out unchanged.
    EXPECT_EQ(hand.transform.Apply({100, 760}), (Vec2{100, 760}));

    t.Find("Hand").Transform().SetPosition({300, 10, 0});
    // Laid out again without a step in between: the new position must show at once.
    const std::vector<UiElement> moved = LayOutInterface(t.engine, FacingOrigin());
    EXPECT_EQ(ElementOf(moved, "Hand").rect.min, (Vec2{290, 950}));
}

TEST(InterfaceLayoutTest, PanelsFadeWhatIsOnThemAndLeaveItOutAtAlphaZero) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Outer", "components": [{"type": "Image"}, {"type": "Animator", "rig": "none"},
            {"type": "PoseTransition", "closedAlpha": 0.5}], "children": [
            {"name": "Inner", "components": [{"type": "Animator", "rig": "none"},
                {"type": "PoseTransition", "closedAlpha": 0.4}], "children": [
                {"name": "Label", "components": [{"type": "Text", "text": "+5"}]}]}]},
        {"name": "Gone", "components": [{"type": "Image"}, {"type": "Animator", "rig": "none"},
            {"type": "PoseTransition", "closedAlpha": 0}], "children": [
            {"name": "GoneLabel", "components": [{"type": "Text", "text": "hidden"}]}]}]}]})");
    t.Step();

    const std::vector<UiElement> elements = LayOutInterface(t.engine, FacingOrigin());
    // IsOpen is never set, so each panel stands at its closedAlpha. Inner has nothing to draw and
    // so is not listed itself, yet it still fades its child; Gone takes GoneLabel out with it.
    EXPECT_EQ(NamesInDrawOrder(elements), (std::vector<std::string>{"Outer", "Label"}));
    EXPECT_FLOAT_EQ(ElementOf(elements, "Outer").alpha, 0.5f);
    // Alphas multiply down the tree: 0.5 from Outer times 0.4 from Inner.
    EXPECT_FLOAT_EQ(ElementOf(elements, "Label").alpha, 0.2f);
}

// World canvases near the screen's edge, seen by the camera 10 units off: at that depth a unit
// is about 83 pixels, the screen's half-width about 3.25 units.
TEST(InterfaceLayoutTest, AWorldCanvasAtTheEdgeIsKeptWholeOrPointsAtWhatIsOutOfView) {
    // Builds a canvas of 200x80 reference pixels at 0.01, which is 2 x 0.8 units or about 166x67
    // pixels at this depth. The image fills it, so the image's rect stands for the canvas's box.
    const auto canvas = [](const std::string& name, const std::string& edge, Vec3 at) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
               std::to_string(at.y) + ", " + std::to_string(at.z) +
               R"(], "components": [{"type": "Canvas", "mode": "world", "referenceResolution": [200, 80],
                  "worldScale": 0.01, "screenEdge": ")" +
               edge + R"("}], "children": [{"name": ")" + name +
               R"(Image", "components": [{"type": "Image", "size": [200, 80]}]}]})";
    };
    TestEngine t;
    t.Load(R"({"objects": [)" + canvas("Cut", "free", {3, 0, 0}) + "," +
           canvas("Whole", "keepInside", {3, 0, 0}) + "," + canvas("Peeking", "keepInside", {3.6f, 0, 0}) +
           "," + canvas("Away", "keepInside", {5, 0, 0}) + "," +
           canvas("InView", "pointFromEdge", {1, 0, 0}) + "," + canvas("Right", "pointFromEdge", {8, 1, 0}) +
           "," + canvas("Behind", "pointFromEdge", {0, -3, -20}) + "]}");
    t.Step();
    const CameraView camera = FacingOrigin();
    const std::vector<UiElement> elements = LayOutInterface(t.engine, camera);
    const auto rectOf = [&](const std::string& name) { return ElementOf(elements, name + "Image").rect; };
    const auto centreOf = [&](const std::string& name) {
        const Rect r = rectOf(name);
        return Vec2{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    };
    // Where a turned canvas's top points, from its centre.
    const auto facing = [&](const std::string& name) {
        const ScreenTransform& turn = ElementOf(elements, name + "Image").transform;
        const Vec2 c = centreOf(name);
        // Subtracting two transformed points cancels any shift and leaves only the turn. An
        // unturned canvas gives (0, -1), as y grows downwards.
        const Vec2 top = turn.Apply({c.x, c.y - 1}), middle = turn.Apply(c);
        return Vec2{top.x - middle.x, top.y - middle.y};
    };

    // Its centre is at about 270 + 3 * 83 = 519, so its right side would reach 603.
    EXPECT_GT(rectOf("Cut").max.x, 540) << "a free canvas is cut off by the edge";
    EXPECT_FLOAT_EQ(rectOf("Whole").max.x, 540) << "moved in just far enough";
    // Only the axis that overflows is corrected; the height on the screen stays the same.
    EXPECT_FLOAT_EQ(rectOf("Whole").min.y, rectOf("Cut").min.y);
    // At x = 3.6 the centre is near 569, past the edge, but the left side is near 486, still on
    // the screen.
    EXPECT_FLOAT_EQ(rectOf("Peeking").max.x, 540) << "its point off the screen, part of it on: whole";
    // At x = 5 even the left side is past the edge, near 603, so keepInside does not pull it in.
    EXPECT_GT(rectOf("Away").min.x, 540) << "wholly off the screen: left where it is";

    const std::vector<std::string> drawn = NamesInDrawOrder(elements);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "InViewImage"), 0) << "no arrow to what is in view";
    const Rect right = rectOf("Right");
    EXPECT_NEAR(right.max.x, 540, 1e-3f) << "at the right edge, whole";
    float x = 0, y = 0, depth = 0;
    ASSERT_TRUE(camera.Project({8, 1, 0}, 540, 960, x, y, depth));
    // Equal slopes from the screen's centre (270, 480) mean the arrow was slid along that line,
    // not clamped on each axis by itself.
    EXPECT_NEAR((centreOf("Right").y - 480) / (centreOf("Right").x - 270), (y - 480) / (x - 270), 1e-3f)
        << "on the line from the centre towards the point";
    // Dividing by this length gives a unit vector to compare with facing, whose two points are one
    // pixel apart.
    const float away = std::hypot(x - 270, y - 480);
    EXPECT_NEAR(facing("Right").x, (x - 270) / away, 1e-4f) << "its top turned to face the point";
    EXPECT_NEAR(facing("Right").y, (y - 480) / away, 1e-4f);

    // The point is behind the camera, below it and not to either side, so the arrow belongs at the
    // middle of the bottom edge.
    EXPECT_NEAR(rectOf("Behind").max.y, 960, 1e-3f) << "behind and below the camera: the bottom edge";
    EXPECT_NEAR(centreOf("Behind").x, 270, 1e-3f);
    EXPECT_NEAR(facing("Behind").y, 1, 1e-4f) << "pointing down";
}

}  // namespace
}  // namespace th
