#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundId.h"
#include "platform/core/Math.h"

namespace th {

// Where the player hears from: the main camera.
struct ListenerPose {
    Vec3 position;
    Vec3 forward = Vec3::Forward();
    Vec3 up = Vec3::Up();
    friend bool operator==(const ListenerPose&, const ListenerPose&) = default;
};

// How loudness falls off with distance, the same for the voice budget's choice and for the
// library that mixes: full gain within `reference` of the listener, then reference over
// (reference + rolloff x (distance - reference)), no quieter than at `farthest`. The camera
// hangs about 30 units from the hero, so what happens beside him is heard at full gain.
struct Hearing {
    float reference = 30;
    float rolloff = 1;
    float farthest = 250;

    float GainAt(float distance) const;
};

// What a device does with sounds. The sound service decides what sounds and when; a backend
// only carries it out. Voices are numbered from 0 below the service's voice budget; starting
// a voice ends whatever it played before.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A device wants the decoded samples; the others need only each clip's length.
    virtual bool WantsSamples() const { return false; }
    virtual void AddClip(SoundId /*clip*/, SoundClip /*clip*/) {}

    // `where` is a place in the world, or none for an interface sound heard as it is.
    virtual void StartEffect(int voice, SoundId clip, std::optional<Vec3> where, float gain) = 0;
    virtual void StopEffect(int voice) = 0;
    // A looping track at `gain`; one that is not `playing` keeps its place for later.
    virtual void SetMusic(SoundId track, float gain, bool playing) = 0;
    virtual void SetListener(const ListenerPose& listener) = 0;
    // Everything holds still, and later goes on where it stopped.
    virtual void SetPaused(bool paused) = 0;
    // Once a frame, with the run's clock: a device that comes or goes.
    virtual void Poll(double /*now*/) {}
};

// Headless runs: the same service, no device.
class NullAudioBackend final : public AudioBackend {
public:
    void StartEffect(int, SoundId, std::optional<Vec3>, float) override {}
    void StopEffect(int) override {}
    void SetMusic(SoundId, float, bool) override {}
    void SetListener(const ListenerPose&) override {}
    void SetPaused(bool) override {}
};

// The test double: remembers what the device was asked to do.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Start {
        int voice;
        SoundId clip;
        std::optional<Vec3> where;
        float gain;
    };
    struct Music {
        float gain = 0;
        bool playing = false;
    };

    void StartEffect(int voice, SoundId clip, std::optional<Vec3> where, float gain) override {
        _starts.push_back({voice, clip, where, gain});
    }
    void StopEffect(int voice) override { _stops.push_back(voice); }
    void SetMusic(SoundId track, float gain, bool playing) override;
    void SetListener(const ListenerPose& listener) override { _listener = listener; }
    void SetPaused(bool paused) override { _paused = paused; }

    const std::vector<Start>& Starts() const { return _starts; }
    const std::vector<int>& Stops() const { return _stops; }
    // The last state each track was set to; silent and still for a track never set.
    Music MusicOf(SoundId track) const;
    const ListenerPose& Listener() const { return _listener; }
    bool IsPaused() const { return _paused; }
    void Clear();

private:
    std::vector<Start> _starts;
    std::vector<int> _stops;
    std::vector<std::pair<SoundId, Music>> _music;
    ListenerPose _listener;
    bool _paused = false;
};

}  // namespace th
