#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/AppOptions.h"

namespace th {

// The folder holding the shipped assets (it contains scenes/). Searched from the executable's
// folder upwards, three levels at most, for `assets/` (a build folder, which links the sources'
// own, or the files copied beside the binary) and for `share/timberhold/assets/` (an installed
// prefix, binary in prefix/games or prefix/bin). Nothing else: an installed game reads only
// its own copy, whatever source tree the machine that built it had.
std::optional<std::filesystem::path> FindAssetRoot(const std::filesystem::path& executable);

// The running program's own path (empty when the system cannot tell).
std::filesystem::path ExecutablePath();

// The save folder when none is given: $XDG_DATA_HOME/timberhold (only an absolute
// XDG_DATA_HOME counts), else ~/.local/share/timberhold. Empty when neither is known.
std::filesystem::path DefaultDataDir();

// Fills in the asset folder, the shipped scene and the save folder where the options leave
// them empty, and creates the save folder and checks that files can be made in it (unless
// saving is off). The assets never come from the scene's own folder: a scene given with
// --scene still draws its sprites and settings from the game's assets. On failure `error` says
// what is missing, in one line.
bool ResolveAppPaths(AppOptions& options, std::string& error);

}  // namespace th
