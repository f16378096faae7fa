#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/SoundClip.h"

namespace th {

// The longest sound the game takes: beyond it a file is not one of ours.
inline constexpr double kLongestSoundSeconds = 600;

// An Ogg Vorbis file's length, rate and channels (one or two), and with `withSamples` its
// samples. Without a clip, `problem` says why ("not an Ogg Vorbis file", ...).
std::optional<SoundClip> DecodeOgg(std::string_view bytes, bool withSamples, std::string& problem);

}  // namespace th
