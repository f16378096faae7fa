/*
 * Saves a numbered picture of the screen on a key press, with the screen size in its name.
 */
#include "game/extras/Screenshoter.h"

#include <string>

#include "platform/core/SceneEnvironment.h"
#include "platform/core/World.h"
#include "platform/device/ScreenCapture.h"
#include "platform/input/InputState.h"

namespace th {

int Screenshoter::index = 0;

void Screenshoter::OnFrame() {
    if (!Input().IsKeyDown(Key::Digit1)) {
        return;
    }
    const ScreenInfo& screen = World().Screen();
    // The casts keep decimals out of the name: the first picture at 1920 by 1080 is
    // 1920x1080_0.png.
    const std::string path = "Screenshots/" + std::to_string(static_cast<int>(screen.width)) + "x" +
                             std::to_string(static_cast<int>(screen.height)) + "_" + std::to_string(index) +
                             ".png";
    Capture().Save(path);
    index += 1;
}

}  // namespace th
