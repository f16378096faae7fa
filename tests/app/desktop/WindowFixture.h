#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/InterfaceLayer.h"

namespace th {

// A real game window (540x960 where the display has room) with its interface layer reading the
// source tree's assets. Skipped without a display; a test's own SetUp calls this one first and
// returns when IsSkipped() or HasFatalFailure().
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // SDL's video stays up for the rest of the test program: shutting it down unloads the GL
    // driver, whose own allocations then look leaked to the sanitizer.
    void TearDown() override;

    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<InterfaceLayer> ui;
};

}  // namespace th
