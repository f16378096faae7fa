#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/VoiceBudget.h"

namespace th {

// The sound the game asks for: effects at a place in the world or on the interface, and one
// looping music track at a time. It owns the player's choices (sound, music), the voice budget
// and the --sound-log lines, and hands what is to be heard to a backend (OpenAL in the window,
// nothing headless, a recording double in tests).
//
// Effects asked for during a frame start together at the frame's end (EndFrame), loudest
// first, so the budget keeps what is heard best; they still start on the frame of their event.
// The music cross-fades over kFadeSeconds when the track changes and holds still, keeping its
// place, while the world does (a popup that stops time, a window without the focus).
class SoundService {
public:
    static constexpr double kFadeSeconds = 1.0;

    explicit SoundService(AudioBackend& backend, std::ostream* log = nullptr, Hearing hearing = {});
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // The id of a sound file's name (without folder and ".ogg"), the same for the same name
    // whether or not the file has been loaded yet.
    SoundId Find(std::string_view name);
    std::string_view Name(SoundId id) const;
    // Whether the file of that id has been loaded: an effect without one is never heard.
    bool HasClip(SoundId id) const;

    // The game's side. Nothing is started while sound is off.
    void Play(SoundId effect, Vec3 where, float gain = 1);
    void PlayInterface(SoundId effect, float gain = 1);
    // The track to play from now on; kNoSound for silence.
    void PlayMusic(SoundId track);

    bool IsSoundOn() const { return _soundOn; }
    // Off stops every effect at once and starts none.
    void SetSoundOn(bool on);
    bool IsMusicOn() const { return _musicOn; }
    // Off silences the music at once; on fades the wanted track back in.
    void SetMusicOn(bool on);

    // The device's side: a decoded file, by name. Only a device wants the samples.
    bool WantsSamples() const { return _backend.WantsSamples(); }
    void AddClip(std::string_view name, SoundClip clip);
    // The end of a frame: `now` is the run's clock (unscaled, frames x step headless),
    // `gameTime` what the log shows, `worldStill` a frame in which game time stood still.
    void EndFrame(const ListenerPose& listener, double now, double gameTime, bool worldStill);
    // The front end holds the whole game still (no focus, an ad over it), or lets it go on.
    void HoldStill(bool still);
    int SoundingVoices() const { return _budget.Sounding(); }
    const Hearing& HearingModel() const { return _hearing; }

private:
    struct Sound {
        std::string name;
        double seconds = 0;
        bool loaded = false;
    };
    struct Request {
        SoundId clip;
        std::optional<Vec3> where;
        float gain;
        float heard;
        std::uint32_t asked;  // its place among the frame's requests
    };
    struct Track {
        SoundId id;
        double gain = 0;
        double sentGain = -1;
        bool sentPlaying = false;
    };

    void StartRequested(const ListenerPose& listener, double now, double gameTime);
    void UpdateMusic(double now, double gameTime, bool worldStill);
    Track& TrackOf(SoundId id);
    void StopAllEffects();

    AudioBackend& _backend;
    std::ostream* _log;
    Hearing _hearing;
    std::vector<Sound> _sounds;  // by id
    std::map<std::string, SoundId, std::less<>> _ids;
    std::vector<Request> _requests;
    VoiceBudget _budget;
    std::optional<ListenerPose> _listener;

    bool _soundOn = true;
    bool _musicOn = true;
    bool _held = false;
    SoundId _wantedTrack = kNoSound;
    // As last logged; the first frame logs whatever it is, silence included.
    std::optional<SoundId> _heardTrack;
    std::vector<Track> _tracks;
    std::optional<double> _lastNow;
};

}  // namespace th
