/*
 * Feeds press, move and release events through the router into a real input state and checks what
 * each frame reports. The last argument of a press decides its path: true sends it to the screen
 * pointer alone, false to the engine's pointer. Events take effect when the frame samples them, so
 * several fed before one frame are seen together.
 */
#include "app/desktop/PointerRouter.h"

#include <gtest/gtest.h>

#include "platform/input/InputState.h"

namespace th {
namespace {

constexpr std::int64_t kMouse = -1;
constexpr std::int64_t kFinger = 7;

class PointerRouterTest : public ::testing::Test {
protected:
    // One engine frame: sample the fed input, then end the frame as the window loop does.
    const PointerState& Frame() {
        // Sampling comes first, so the router ends the frame knowing what was reported in it.
        input.Sample();
        router.EndFrame(input);
        return input.Pointer();
    }

    InputState input;
    PointerRouter router;
};

TEST_F(PointerRouterTest, PressOnAButtonNeverReachesTheEngine) {
    router.Down(input, kFinger, {100, 100}, true);
    router.Move(input, kFinger, {300, 300});
    EXPECT_FALSE(Frame().held);
    router.Up(input, kFinger, {300, 300});
    const PointerState& after = Frame();
    EXPECT_FALSE(after.pressed || after.held || after.released);
    // Not even the position leaks through: it stays at its initial zero.
    EXPECT_EQ(after.position, (Vec2{0, 0}));
}

TEST_F(PointerRouterTest, PressOnTheInterfaceReachesOnlyTheScreenPointer) {
    router.Down(input, kFinger, {100, 100}, true);
    router.Move(input, kFinger, {300, 300});
    // The left side of && runs first, so the frame has been sampled before the screen pointer is
    // read.
    EXPECT_TRUE(Frame().pressed == false && input.ScreenPointer().pressed);
    EXPECT_EQ(input.ScreenPointer().position, (Vec2{300, 300}));
    router.Up(input, kFinger, {310, 300});
    Frame();
    EXPECT_TRUE(input.ScreenPointer().released);
    EXPECT_FALSE(input.Pointer().released);
}

TEST_F(PointerRouterTest, QuickTapIsReadWhereItLandedUntilItsReleaseIsReported) {
    router.Down(input, kMouse, {50, 60}, false);
    router.Up(input, kMouse, {50, 60});
    router.Move(input, kMouse, {400, 400});
    // Press and release both came before this frame, yet it reports the press as held; the release
    // waits for the next frame, and the moves to 400 and 410 are ignored until then.
    const PointerState tapFrame = Frame();
    EXPECT_TRUE(tapFrame.pressed && tapFrame.held);
    EXPECT_EQ(tapFrame.position, (Vec2{50, 60}));

    router.Move(input, kMouse, {410, 410});
    const PointerState releaseFrame = Frame();
    EXPECT_TRUE(releaseFrame.released);
    EXPECT_EQ(releaseFrame.position, (Vec2{50, 60}));

    router.Move(input, kMouse, {420, 420});
    EXPECT_EQ(Frame().position, (Vec2{420, 420})) << "the pointer follows the mouse again";
}

TEST_F(PointerRouterTest, FirstPointerDownOwnsThePointerUntilItLifts) {
    router.Down(input, kFinger, {100, 100}, false);
    // The finger is already down, so the mouse's press and its move to 510 change nothing.
    router.Down(input, kMouse, {500, 500}, false);
    router.Move(input, kMouse, {510, 510});
    router.Move(input, kFinger, {120, 90});
    EXPECT_EQ(Frame().position, (Vec2{120, 90}));

    router.Up(input, kMouse, {510, 510});
    EXPECT_TRUE(Frame().held) << "another pointer's release does not lift it";
    router.Up(input, kFinger, {130, 80});
    const PointerState& lifted = Frame();
    EXPECT_TRUE(lifted.released);
    EXPECT_EQ(lifted.position, (Vec2{130, 80}));
}

}  // namespace
}  // namespace th
