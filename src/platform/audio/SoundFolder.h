#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace th {

class DebugLog;
class SoundService;

struct NamedClip {
    std::string name;
    SoundClip clip;
};

// Every "<name>.ogg" of `folder`, in name order, as the sound of that name (lower-case letters,
// digits and underscores); the samples only `withSamples`. A file that cannot be used is
// reported in one line and left out; the others play.
std::vector<NamedClip> ReadSoundFolder(const std::string& folder, bool withSamples, DebugLog& log);

// The same, straight into the service, with the samples its backend wants.
void LoadSoundFolder(SoundService& sound, const std::string& folder, DebugLog& log);

}  // namespace th
