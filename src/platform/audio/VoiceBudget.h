#pragma once

#include <array>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace th {

// Which effects may sound. At most kMaxVoices at once: a new effect takes a free voice, or the
// voice of the quietest one sounding if it is heard louder than that, or is dropped. One kind
// starts at most kStartsPerKind times in any kKindWindow seconds, so a thousand blows in one
// frame are a few blows, not a roar. Times are the run's clock (frames x step headless): a
// sound plays on in real time while the world's clock stands still.
class VoiceBudget {
public:
    static constexpr int kMaxVoices = 24;
    static constexpr int kStartsPerKind = 4;
    static constexpr double kKindWindow = 0.1;

    struct Admission {
        int voice = -1;       // -1: dropped
        bool stolen = false;  // the voice was cut short to make room
    };

    // Frees the voices whose clip has played out by `now`.
    void Expire(double now);
    // Takes a voice for an effect of `clip`, `seconds` long, heard at `heard`, starting `now`.
    Admission Admit(SoundId clip, float heard, double seconds, double now);
    void StopAll();
    int Sounding() const { return _sounding; }
    // Whether the voice holds a sound, for the callers that stop them all.
    bool IsSounding(int voice) const { return _voices[static_cast<std::size_t>(voice)].clip != kNoSound; }

private:
    struct Voice {
        SoundId clip = kNoSound;
        double ends = 0;
        float heard = 0;
    };
    // The last kStartsPerKind start times of one kind, oldest at `next`.
    struct RecentStarts {
        std::array<double, kStartsPerKind> times{};
        int count = 0;
        int next = 0;
    };
    bool IsKindBusy(SoundId clip, double now);
    void NoteStart(SoundId clip, double now);
    int VoiceFor(float heard, bool& stolen) const;

    std::array<Voice, kMaxVoices> _voices{};
    int _sounding = 0;
    std::vector<RecentStarts> _recent;  // by clip
};

}  // namespace th
