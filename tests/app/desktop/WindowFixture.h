#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/InterfaceLayer.h"
#include "app/desktop/ScreenPicture.h"
#include "app/desktop/WindowPainter.h"

namespace th {

// A real game window (540x960 where the display has room) with its interface layer reading the
// source tree's assets and the window's painter. Skipped without a display; a test's own SetUp
// calls this one first and returns when IsSkipped() or HasFatalFailure().
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // SDL's video stays up for the rest of the test program: shutting it down unloads the GL
    // driver, whose own allocations then look leaked to the sanitizer.
    void TearDown() override;

    // The painter's finished frame of `width` x `height`; with TH_TEST_PICTURES set to a folder
    // it is saved there as `saveAs`.png (unless that is empty).
    Picture ReadBack(int width, int height, const std::string& saveAs);

    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<InterfaceLayer> ui;
    std::unique_ptr<WindowPainter> painter;
};

}  // namespace th
