#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/AppOptions.h"

namespace th {

// Runs the scene of the options without a window on a fixed step, as fast as it can, and
// returns the process exit code: 0 after the last frame, 1 for a file that cannot be used
// (scene, script, save folder), 2 for options that make no sense. A run without a frame limit
// goes on until SIGINT or SIGTERM (exit 0); the same signal cuts a limited run short (exit
// 128 + signal). State dumps and haptic lines go to `out`; messages and the game's debug log
// go to `err`.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err);

// The checks the command line cannot make one option at a time; false with `error` in one line.
bool CheckRunOptions(const AppOptions& options, std::string& error);

// Whole frames of `step` seconds that cover `seconds` (a hair of rounding slack, so 1 s at
// 1/60 s is 60 frames, not 61).
std::uint64_t FramesCovering(double seconds, float step);

// The number of frames to run, or none for a run that goes on until the process is stopped.
std::optional<std::uint64_t> FrameLimit(const AppOptions& options);

}  // namespace th
