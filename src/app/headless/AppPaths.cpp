#include "app/headless/AppPaths.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace th {

namespace fs = std::filesystem;

namespace {

constexpr int kLevelsUp = 3;
const char* const kShippedScene = "scenes/level.scene.json";

// The error_code overload makes a missing or unreadable folder a plain false instead of an
// exception, so the search can move on.
bool IsAssetRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

std::string SearchedPlaces(const fs::path& executable) {
    return executable.empty() ? std::string("the executable's location is unknown")
                              : "searched upwards from " + executable.parent_path().string();
}

bool CreateDataDir(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Judged by the folder being there afterwards, because create_directories also returns false
    // when it already existed.
    if (fs::is_directory(dir)) {
        return true;
    }
    error = "cannot create the save folder " + dir.string() + ": " +
            (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

// Tried by making a file there: permissions alone do not tell (root, read-only mounts, immutable
// folders), and a game that cannot save must say so at start, not lose progress silently.
bool CheckDataDirWritable(const fs::path& dir, std::string& error) {
    // mkstemp writes the real name over the X's, so it needs this writable string, which then
    // names the file to unlink.
    std::string probe = (dir / ".write-check-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    error = "cannot save in the folder " + dir.string() + ": " + std::strerror(errno) +
            "; give another with --data-dir DIR, or add --no-save to play without saving";
    return false;
}

}  // namespace

std::optional<fs::path> FindAssetRoot(const fs::path& executable) {
    fs::path dir = executable.parent_path();
    for (int level = 0; level <= kLevelsUp && !dir.empty(); ++level) {
        for (const fs::path& candidate : {dir / "assets", dir / "share" / "timberhold" / "assets"}) {
            if (IsAssetRoot(candidate)) {
                return candidate;
            }
        }
        if (dir == dir.parent_path()) {
            break;
        }
        dir = dir.parent_path();
    }
    return std::nullopt;
}

#ifdef __EMSCRIPTEN__
// Built for the web, the program is a script: under node the module node was given (beside it in
// its build folder, the assets), on the page one at the root of the page's file system, beside
// the assets preloaded into /assets. (/proc/self/exe would name node, or nothing at all.)
fs::path ExecutablePath() {
    char path[4096] = {};
    // clang-format off
    EM_ASM({
        const node = typeof process === 'object' && process.argv && process.argv.length > 1;
        stringToUTF8(node ? require('path').resolve(process.argv[1]) : '/timberhold', $0, $1);
    }, path, sizeof path);
    // clang-format on
    return path;
}
#else
fs::path ExecutablePath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}
#endif

fs::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "timberhold";
    }
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset; otherwise the result would be a path relative
    // to the working directory.
    if (home && *home) {
        return fs::path(home) / ".local" / "share" / "timberhold";
    }
    return {};
}

bool ResolveAppPaths(AppOptions& options, std::string& error) {
    if (options.assetDir.empty()) {
        fs::path executable = ExecutablePath();
        std::optional<fs::path> assets = FindAssetRoot(executable);
        if (assets) {
            options.assetDir = assets->string();
        } else if (options.scenePath.empty()) {
            error = "cannot find the game's assets folder (" + SearchedPlaces(executable) +
                    "); give a scene with --scene FILE";
            return false;
        }
    }
    if (options.scenePath.empty()) {
        options.scenePath = (fs::path(options.assetDir) / kShippedScene).string();
    }
    if (options.noSave) {
        return true;
    }
    if (options.dataDir.empty()) {
        fs::path dir = DefaultDataDir();
        if (dir.empty()) {
            error =
                "cannot tell where to keep saved data (neither XDG_DATA_HOME nor HOME is set); use "
                "--data-dir DIR";
            return false;
        }
        options.dataDir = dir.string();
    }
    return CreateDataDir(options.dataDir, error) && CheckDataDirWritable(options.dataDir, error);
}

}  // namespace th
