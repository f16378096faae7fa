/*
 * Fills the sound service from the "sounds" folder inside the assets folder, or only logs a
 * warning when no assets folder is set.
 */
#include "app/headless/SoundSetup.h"

#include <filesystem>

#include "platform/audio/SoundFolder.h"
#include "platform/core/DebugLog.h"

namespace th {

void LoadGameSounds(SoundService& sound, const AppOptions& options, DebugLog& log) {
    if (options.assetDir.empty()) {
        log.Warn("sound is off: the game's assets folder, which holds the sounds, was not found");
        return;
    }
    LoadSoundFolder(sound, (std::filesystem::path(options.assetDir) / "sounds").string(), log);
}

}  // namespace th
