#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace th {

class DebugLog;

// Sound through OpenAL (OpenAL Soft on the desktop, the browser's Web Audio on the page): one
// source per voice, one per music track, a buffer per clip, the listener on the camera and
// OpenAL's own inverse-distance fall-off with the service's hearing, so the library mixes.
//
// No device is no error: the game plays on silent, says so once in the log, and opens one as
// soon as the machine shows a sound device or server it did not show before (checked once a
// second of the run's clock, never by opening a device on a guess, whose failures the audio
// libraries print every time). A device that goes away is handled alike. The decoded clips
// stay in memory for the device that comes later.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(DebugLog& log, Hearing hearing);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // A device is open and sounds are heard.
    bool HasDevice() const;
    // The sources the library is playing now, effects and music.
    int PlayingSources() const;

    bool WantsSamples() const override { return true; }
    void AddClip(SoundId id, SoundClip clip) override;
    void StartEffect(int voice, SoundId clip, std::optional<Vec3> where, float gain) override;
    void StopEffect(int voice) override;
    void SetMusic(SoundId track, float gain, bool playing) override;
    void SetListener(const ListenerPose& listener) override;
    void SetPaused(bool paused) override;
    void Poll(double now) override;

private:
    struct Device;
    struct MusicState {
        SoundId track;
        float gain;
        bool playing;
    };
    bool Open();
    void Close();
    void CheckDevice();
    void ApplyMusic(const MusicState& music);

    DebugLog& _log;
    Hearing _hearing;
    std::unique_ptr<Device> _device;
    std::vector<std::optional<SoundClip>> _clips;  // by id
    std::vector<MusicState> _music;
    std::optional<ListenerPose> _listener;
    bool _paused = false;
    std::string _hardwareSeen;  // what the machine showed when the last device failed or went
    std::optional<double> _nextCheck;
};

}  // namespace th
