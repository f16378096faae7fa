#pragma once

#include <cstdint>
#include <vector>

namespace th {

// One sound file, decoded: its length always, its 16-bit samples (interleaved by channel) only
// when a device is there to play them.
struct SoundClip {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;  // samples per channel
    std::vector<std::int16_t> samples;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }
};

}  // namespace th
