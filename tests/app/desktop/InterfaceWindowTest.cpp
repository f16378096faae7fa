// The interface and the input mapping in a real window: a button drawn through Dear ImGui,
// then clicked and missed with mouse and touch events as SDL delivers them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/CameraView.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/WindowFixture.h"
#include "platform/presentation/Camera.h"
#include "support/TestEngine.h"

namespace th {
namespace {

// The 540x960 window shows the 1080x1920 canvas at half size: Play spans x 170..370, y 430..530,
// a panel x 170..370, y 80..180.
constexpr int kPlayX = 270, kPlayY = 480;
// The panel's offset of -700 reference pixels is 350 on the screen, up from the centre: 480 - 350
// = 130.
constexpr int kPanelX = 270, kPanelY = 130;

// The zero in `which` marks a real mouse; SDL gives mouse events made from touches the id
// SDL_TOUCH_MOUSEID instead.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Takes window pixels and divides by the window size, because SDL reports touches from 0 to 1: x
// 270 becomes 0.5. The finger id is the same in every event, so a release belongs to the press
// before it.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 3;
    event.tfinger.x = x / 540;
    event.tfinger.y = y / 960;
    return event;
}

// Sets the scancode and leaves the key symbol zero, so the key can be recognised by its position
// alone.
SDL_Event KeyPress(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    return event;
}

class InterfaceWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the window and the interface are used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }

        t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "Button", "label": "PLAY", "size": [400, 200]}]},
            {"name": "Panel", "components": [{"type": "Image", "size": [400, 200], "offset": [0, -700],
                                              "blocksPointer": true}]}]}]})");
        t.Get<Button>("Play").AddClickListener([this] { ++clicks; });
        t.Step();
        // Tests ask what lies under the pointer before running a frame of their own, so the
        // interface must have been drawn once already.
        Draw();
    }
    void Draw() {
        const PixelSize drawable = window->DrawableSize();
        t.engine.Screen().width = static_cast<float>(drawable.width);
        t.engine.Screen().height = static_cast<float>(drawable.height);
        const CameraView camera =
            CameraView::Of(Camera::Main(t.engine), t.engine.Screen().width / t.engine.Screen().height);
        ui->Draw(t.engine, camera, drawable.width, drawable.height, 1);
        window->Present();
    }
    void Feed(const SDL_Event& event) {
        // The interface takes the event first; the input mapping comes second and is handed the
        // interface along with the event.
        ui->HandleEvent(event);
        input.HandleEvent(event, t.engine, *ui, window->PixelRatio());
    }
    // One frame of the window loop: step the engine, end the input's frame, draw.
    void Frame() {
        // Tests read the pointer after this returns, so a press fed before it must still show once
        // the input's frame has ended.
        t.Step();
        input.EndFrame(t.engine);
        Draw();
    }

    TestEngine t;
    DesktopInput input;
    int clicks = 0;
};

TEST_F(InterfaceWindowTest, ClickOnTheButtonClicksItAndNeverReachesTheGame) {
    ASSERT_TRUE(ui->WantsPointerAt({kPlayX, kPlayY}));
    // Press and release both arrive before the frame, as in a quick tap, and must still count as
    // one click.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, kPlayX, kPlayY));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, kPlayX, kPlayY));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(t.Input().IsPointerPressed() || t.Input().IsPointerHeld());

    Feed(Finger(SDL_FINGERDOWN, kPlayX, kPlayY));
    // Lifted at (320, 500), away from the press but still inside the button, so the tap counts.
    Feed(Finger(SDL_FINGERUP, kPlayX + 50, kPlayY + 20));
    Frame();
    EXPECT_EQ(clicks, 2) << "a touch tap clicks too";
    EXPECT_FALSE(t.Input().IsPointerHeld());
}

TEST_F(InterfaceWindowTest, PressBesideTheButtonReachesTheGame) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 800));
    Frame();
    EXPECT_TRUE(t.Input().IsPointerPressed());
    EXPECT_EQ(t.Input().PointerPosition(), (Vec2{100, 800}));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, kPlayX, kPlayY));
    Frame();
    EXPECT_TRUE(t.Input().IsPointerReleased());
    EXPECT_EQ(clicks, 0) << "released over the button, pressed elsewhere";

    t.Get<Button>("Play").SetInteractable(false);
    // The change takes a frame to show, since the button has to be drawn again as disabled before
    // the pointer is tested.
    Frame();
    EXPECT_FALSE(ui->WantsPointerAt({kPlayX, kPlayY})) << "a dimmed button lets the pointer through";
}

TEST_F(InterfaceWindowTest, APressOnAPanelNeverWalksTheHero) {
    ASSERT_TRUE(ui->WantsPointerAt({kPanelX, kPanelY}));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, kPanelX, kPanelY));
    Frame();
    EXPECT_FALSE(t.Input().IsPointerPressed() || t.Input().IsPointerHeld());
    // The press is kept from the game's pointer but not from the screen pointer, which tells a
    // blocked touch from a lost one.
    EXPECT_TRUE(t.Input().ScreenPointer().pressed) << "the screen pointer sees every touch";
    Feed(MouseButton(SDL_MOUSEBUTTONUP, kPanelX, kPanelY));
    Frame();
    EXPECT_FALSE(t.Input().IsPointerReleased());
    EXPECT_EQ(clicks, 0);
}

TEST_F(InterfaceWindowTest, DebugKeysReachTheGame) {
    Feed(KeyPress(SDL_SCANCODE_M));
    Feed(KeyPress(SDL_SCANCODE_KP_1));
    Frame();
    EXPECT_TRUE(t.Input().IsKeyDown(Key::M));
    EXPECT_FALSE(t.Input().IsKeyDown(Key::Digit1));
}

}  // namespace
}  // namespace th
