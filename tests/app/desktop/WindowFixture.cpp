#include "app/desktop/WindowFixture.h"

#include <SDL.h>
#include <stdlib.h>

#include <string>

#include "app/AppOptions.h"
#include "support/VirtualDisplay.h"

namespace th {

void WindowFixture::SetUp() {
    const VirtualDisplay& display = VirtualDisplay::Get();
    if (!display.IsAvailable()) {
        GTEST_SKIP() << "no display for a window: " << display.WhyMissing();
    }
    setenv("DISPLAY", display.Name().c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string error;
    window = DesktopWindow::Open(AppOptions{}, error);
    ASSERT_TRUE(window) << error;
    ui = std::make_unique<InterfaceLayer>(window->Handle(), window->GlContext(),
                                          std::string(TH_SOURCE_DIR) + "/assets");
}

void WindowFixture::TearDown() {
    ui.reset();
    window.reset();
}

}  // namespace th
