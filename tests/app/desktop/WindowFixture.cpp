/*
 * Opens a real SDL window with its interface layer and painter for each test, and skips the test
 * when no display is available. Frames painted there can be read back and, on request, saved as
 * PNG files.
 */
#include "app/desktop/WindowFixture.h"

#include <SDL.h>
#include <stdlib.h>

#include <string>

#include "app/AppOptions.h"
#include "app/desktop/PngFile.h"
#include "support/VirtualDisplay.h"

namespace th {

void WindowFixture::SetUp() {
    const VirtualDisplay& display = VirtualDisplay::Get();
    if (!display.IsAvailable()) {
        GTEST_SKIP() << "no display for a window: " << display.WhyMissing();
    }
    // SDL picks its display while initialising, so the variable has to be set first.
    setenv("DISPLAY", display.Name().c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string error;
    window = DesktopWindow::Open(AppOptions{}, error);
    ASSERT_TRUE(window) << error;
    ui = std::make_unique<InterfaceLayer>(window->Handle(), window->GlContext(),
                                          std::string(TH_SOURCE_DIR) + "/assets");
    painter = std::make_unique<WindowPainter>();
    ASSERT_TRUE(painter->Init(error)) << error;
}

// Released in reverse order of creation, because the interface layer was built on the window's
// handle and GL context.
void WindowFixture::TearDown() {
    painter.reset();
    ui.reset();
    window.reset();
}

Picture WindowFixture::ReadBack(int width, int height, const std::string& saveAs) {
    Picture picture{width, height, {}};
    EXPECT_TRUE(painter->Target().ReadFinished(picture.rgba));
    if (const char* folder = getenv("TH_TEST_PICTURES"); folder && !saveAs.empty()) {
        std::string error;
        EXPECT_TRUE(WritePng(std::string(folder) + "/" + saveAs + ".png", width, height, picture.rgba, error))
            << error;
    }
    return picture;
}

}  // namespace th
