/*
 * Reads a folder's .ogg files into named clips: the paths are listed and sorted, then each name is
 * checked, its bytes are read and DecodeOgg makes the clip. A file that fails on the way leaves
 * its reason in `problem`, which becomes one warning, and the loop goes on to the next.
 * LoadSoundFolder takes the same path, asks the service whether samples are wanted and hands it
 * the clips.
 */
#include "platform/audio/SoundFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/SoundService.h"
#include "platform/core/DebugLog.h"
#include "platform/core/TextFile.h"

namespace th {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".ogg";
// Our longest file is a music loop of a few hundred kilobytes.
constexpr std::size_t kLargestSoundFile = 8u << 20;

// Names go into the sound log as they are, so they are kept to characters JSON takes bare.
bool IsSoundName(std::string_view name) {
    // "chop_2" passes; "Chop", "axe-hit" and an empty name do not.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The files in name order, so every run loads them alike.
std::vector<fs::path> OggFiles(const std::string& folder, std::error_code& ec) {
    std::vector<fs::path> files;
    // With an error_code the iterator reports a failure instead of throwing; the loop then ends
    // and the caller finds the reason in `ec`.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Strictly longer than the suffix, so a file called just ".ogg" is passed over without a
        // warning.
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<NamedClip> ReadSoundFolder(const std::string& folder, bool withSamples, DebugLog& log) {
    std::vector<NamedClip> clips;
    std::error_code ec;
    const std::vector<fs::path> files = OggFiles(folder, ec);
    // An error partway through the listing also gives no clips at all, not the files found up to
    // then.
    if (ec) {
        log.Warn("no sounds: " + folder + ": " + ec.message());
        return clips;
    }
    for (const fs::path& file : files) {
        const std::string stem = file.stem().string();
        std::string problem;
        std::optional<SoundClip> clip;
        if (!IsSoundName(stem)) {
            problem = "the name is not lower-case letters, digits and underscores";
        } else if (std::optional<std::string> bytes =
                       ReadTextFile(file.string(), kLargestSoundFile, problem)) {
            clip = DecodeOgg(*bytes, withSamples, problem);
        }
        if (clip) {
            clips.push_back({stem, std::move(*clip)});
        } else {
            log.Warn("sound not loaded: " + file.string() + ": " + problem);
        }
    }
    return clips;
}

void LoadSoundFolder(SoundService& sound, const std::string& folder, DebugLog& log) {
    // The returned vector lives until the loop ends, so each clip's samples can be moved on
    // instead of copied.
    for (NamedClip& named : ReadSoundFolder(folder, sound.WantsSamples(), log)) {
        sound.AddClip(named.name, std::move(named.clip));
    }
}

}  // namespace th
