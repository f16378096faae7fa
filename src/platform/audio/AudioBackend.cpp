/*
 * Works out how loud a sound is at a distance, and keeps the recording backend's music list, which
 * holds one entry per track and is searched from the front.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

namespace th {

float Hearing::GainAt(float distance) const {
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    // With the defaults, 60 units give 30 / (30 + 30) = 0.5, and 250 or more give 0.12.
    const float d = std::clamp(distance, reference, std::max(reference, farthest));
    return reference / (reference + rolloff * (d - reference));
}

void RecordingAudioBackend::SetMusic(SoundId track, float gain, bool playing) {
    for (auto& [id, music] : _music) {
        if (id == track) {
            music = {gain, playing};
            return;
        }
    }
    _music.push_back({track, {gain, playing}});
}

RecordingAudioBackend::Music RecordingAudioBackend::MusicOf(SoundId track) const {
    for (const auto& [id, music] : _music) {
        if (id == track) {
            return music;
        }
    }
    return {};
}

// Forgets the starts and stops only; music, listener and pause state remain, as they describe the
// present and not past events.
void RecordingAudioBackend::Clear() {
    _starts.clear();
    _stops.clear();
}

}  // namespace th
