// Sound files from the fuzzer, decoded as a file from the sounds folder is, for its length alone
// (headless) and whole (for a device): whatever the bytes hold, they give a clip the game can
// play or a reason why not.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool withSamples : {false, true}) {
        std::string problem;
        const std::optional<th::SoundClip> clip = th::DecodeOgg(bytes, withSamples, problem);
        if (!clip) {
            if (problem.empty()) {
                std::abort();  // refused without a reason
            }
            continue;
        }
        const bool playable =
            clip->channels >= 1 && clip->channels <= 2 && clip->frames > 0 &&
            clip->Seconds() <= th::kLongestSoundSeconds &&
            clip->samples.size() ==
                (withSamples ? static_cast<std::size_t>(clip->frames * clip->channels) : 0u);
        if (!playable) {
            std::abort();
        }
    }
    return 0;
}
