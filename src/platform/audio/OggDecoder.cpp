/*
 * Turns the bytes of one Ogg Vorbis file into a SoundClip with stb_vorbis, working wholly from
 * memory. The checks run from cheap to costly: byte size, header, channels, rate and length come
 * first, and sound is decoded only when the caller asks for samples. Each refusal fills `problem`
 * and returns no clip, and the decoder handle closes itself on every path out.
 */
#include "platform/audio/OggDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace th {

namespace {

struct CloseVorbis {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// Both ends are accepted. The refusal text in DecodeOgg spells these numbers out, so the two must
// change together.
constexpr unsigned kLowestRate = 8000;
constexpr unsigned kHighestRate = 96000;

}  // namespace

std::optional<SoundClip> DecodeOgg(std::string_view bytes, bool withSamples, std::string& problem) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        problem = "the file is too large";
        return std::nullopt;
    }
    int error = 0;
    std::unique_ptr<stb_vorbis, CloseVorbis> vorbis(
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis) {
        problem = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2) {
        problem = "has " + std::to_string(info.channels) + " channels (one or two are played)";
        return std::nullopt;
    }
    if (info.sample_rate < kLowestRate || info.sample_rate > kHighestRate) {
        problem =
            "has a sample rate of " + std::to_string(info.sample_rate) + " Hz (8000 to 96000 are played)";
        return std::nullopt;
    }
    SoundClip clip;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    clip.frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    // At 44100 Hz the limit is 600 x 44100 = 26460000 frames, and a clip of exactly that length
    // still passes.
    if (clip.frames <= 0 || clip.Seconds() > kLongestSoundSeconds) {
        problem = clip.frames <= 0 ? "holds no sound" : "is longer than ten minutes";
        return std::nullopt;
    }
    if (!withSamples) {
        return clip;
    }
    // The length comes from the last page's header; the decoded count is what there really is.
    clip.samples.resize(static_cast<std::size_t>(clip.frames) * static_cast<std::size_t>(clip.channels));
    std::int64_t decoded = 0;
    while (decoded < clip.frames) {
        // `room` counts single samples while `got` counts frames: with 1000 stereo frames left,
        // room is 2000 and got is at most 1000.
        const int room =
            static_cast<int>(std::min<std::int64_t>((clip.frames - decoded) * clip.channels, INT_MAX));
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis.get(), clip.channels, clip.samples.data() + decoded * clip.channels, room);
        if (got <= 0) {
            break;
        }
        decoded += got;
    }
    if (decoded == 0) {
        problem = "holds no sound";
        return std::nullopt;
    }
    // If a stereo header promised 1000 frames and 900 came out, samples shrinks from 2000 to 1800,
    // so no silent tail is played.
    clip.frames = decoded;
    clip.samples.resize(static_cast<std::size_t>(decoded) * static_cast<std::size_t>(clip.channels));
    return clip;
}

}  // namespace th
