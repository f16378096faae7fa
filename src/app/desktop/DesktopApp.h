#pragma once

#include "app/AppOptions.h"

namespace th {

enum class DesktopStart { Ran, NoDisplay };

// Opens the window and plays the scene until the window closes, the frame/second limit of the
// options is reached, or SIGINT or SIGTERM stops it (exiting as a headless run does). Returns
// NoDisplay without side effects when there is no display to open a window on, so the caller
// can fall back to headless. `exitCode` is what the process should exit with.
DesktopStart RunDesktop(const AppOptions& options, int& exitCode);

}  // namespace th
