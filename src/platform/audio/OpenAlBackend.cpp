/*
 * Plays effects and music through one OpenAL device and keeps enough state outside that device to
 * build it up again. Clips, the listener, the wanted music and the pause flag live in the backend,
 * while sources and buffers live in Device and go when it closes. The calls that set lasting state
 * record it even with no device open, and Open replays it into the next one. Poll drives the
 * change between the two, closing a lost device or trying to open one when the machine looks
 * different. Effects are not recorded, so one asked for while silent is simply dropped.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#include <sys/stat.h>

#include <array>
#include <cstdlib>

#include "platform/audio/VoiceBudget.h"
#include "platform/core/DebugLog.h"

#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313  // the query of ALC_EXT_disconnect, for headers that leave it out
#endif

namespace th {

namespace {

constexpr double kCheckEverySeconds = 1.0;

// What the machine shows of sound hardware and servers: a device that appears, or a sound
// server that starts, changes it. Nothing is opened to find out.
std::string HardwareSeen() {
    // The text is only ever compared for equality. A path that appears, vanishes or gets a new
    // modification time changes it: "/dev/snd:-;" might become "/dev/snd:1700.5;".
    std::string seen;
    const auto note = [&seen](const std::string& path) {
        struct stat info {};
        seen += path;
        seen += ::stat(path.c_str(), &info) == 0 ? ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                                                       std::to_string(info.st_mtim.tv_nsec) + ";"
                                                 : ":-;";
    };
    // Adding or removing a device node changes the modification time of the folder itself, so the
    // nodes need not be listed.
    note("/dev/snd");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        note(std::string(runtime) + "/pulse/native");
        note(std::string(runtime) + "/pipewire-0");
    }
    if (const char* server = std::getenv("PULSE_SERVER")) {
        seen += server;
    }
    return seen;
}

void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

// What exists only while a device is open. The handles in it mean nothing to another context, so
// the whole struct is dropped and made anew.
struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canTellDisconnect = false;
    // Indexed by voice number; Open generates them all at once, and they are reused from effect to
    // effect.
    std::array<ALuint, VoiceBudget::kMaxVoices> voices{};
    std::vector<ALuint> buffers;  // by clip id, 0 for none
    std::vector<std::pair<SoundId, ALuint>> musicSources;
    std::vector<ALuint> pausedByUs;  // what SetPaused(true) held

    // An id past the end gives 0 just like a clip with no buffer, so callers have one case to test
    // before playing.
    ALuint Buffer(SoundId clip) const { return clip < buffers.size() ? buffers[clip] : 0; }
};

OpenAlBackend::OpenAlBackend(DebugLog& log, Hearing hearing) : _log(log), _hearing(hearing) {
    if (!Open()) {
        // Taken after the failed attempt, so that CheckDevice waits for a change from this state
        // before it tries again.
        _hardwareSeen = HardwareSeen();
        _log.Write("sound: no audio device; the game plays silent until one appears");
    }
}

OpenAlBackend::~OpenAlBackend() {
    Close();
}

bool OpenAlBackend::HasDevice() const {
    return _device != nullptr;
}

// Asks OpenAL about each source, because an effect that reaches its end stops without telling this
// class.
int OpenAlBackend::PlayingSources() const {
    if (!_device) {
        return 0;
    }
    int playing = 0;
    const auto count = [&playing](ALuint source) {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        playing += state == AL_PLAYING;
    };
    for (ALuint source : _device->voices) {
        count(source);
    }
    for (const auto& [track, source] : _device->musicSources) {
        count(source);
    }
    return playing;
}

// ---- The device ----

bool OpenAlBackend::Open() {
    // Built in a local and moved into _device only once the context works, so a failed attempt
    // leaves the backend without a device. The replay further down needs _device set, since
    // AddClip, SetListener and ApplyMusic all test it.
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        return false;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        if (device->context) {
            alcDestroyContext(device->context);
        }
        alcCloseDevice(device->device);
        return false;
    }
    device->canTellDisconnect = alcIsExtensionPresent(device->device, "ALC_EXT_disconnect") == ALC_TRUE;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alGenSources(static_cast<ALsizei>(device->voices.size()), device->voices.data());
    for (ALuint source : device->voices) {
        // With a reference of 4 and a rolloff of 1, a source 8 away is heard at 4 / (4 + 1 x (8 -
        // 4)) = 0.5. Nearer than the reference it gets no louder, and beyond the farthest distance
        // no quieter.
        alSourcef(source, AL_REFERENCE_DISTANCE, _hearing.reference);
        alSourcef(source, AL_ROLLOFF_FACTOR, _hearing.rolloff);
        alSourcef(source, AL_MAX_DISTANCE, _hearing.farthest);
    }
    _device = std::move(device);
    // AddClip puts each clip back into its own slot, so the samples are still there for the device
    // after this one. Clips go before music because ApplyMusic does nothing for a track without a
    // buffer.
    for (std::size_t id = 0; id < _clips.size(); ++id) {
        if (_clips[id]) {
            AddClip(static_cast<SoundId>(id), std::move(*_clips[id]));
        }
    }
    if (_listener) {
        SetListener(*_listener);
    }
    for (const MusicState& music : _music) {
        ApplyMusic(music);
    }
    return true;
}

void OpenAlBackend::Close() {
    if (!_device) {
        return;
    }
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first. The context must stop being current before it is destroyed, and the device closes
    // last.
    Device& d = *_device;
    alSourceStopv(static_cast<ALsizei>(d.voices.size()), d.voices.data());
    alDeleteSources(static_cast<ALsizei>(d.voices.size()), d.voices.data());
    for (const auto& [track, source] : d.musicSources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (ALuint buffer : d.buffers) {
        if (buffer) {
            alDeleteBuffers(1, &buffer);
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    _device.reset();
}

void OpenAlBackend::Poll(double now) {
    // The first call checks at once. Calls at 10.0, 10.5 and 11.0 check at 10.0 and 11.0, and the
    // next check is due at 12.0.
    if (_nextCheck && now < *_nextCheck) {
        return;
    }
    _nextCheck = now + kCheckEverySeconds;
    CheckDevice();
}

void OpenAlBackend::CheckDevice() {
    if (_device) {
        // Stays true where the extension is missing, so such a device is never taken for lost.
        ALCint connected = ALC_TRUE;
        if (_device->canTellDisconnect) {
            alcGetIntegerv(_device->device, ALC_CONNECTED, 1, &connected);
        }
        if (connected == ALC_FALSE) {
            Close();
            _hardwareSeen = HardwareSeen();
            _log.Write("sound: the audio device went away; the game plays silent until one appears");
        }
        return;
    }
    const std::string seen = HardwareSeen();
    if (seen == _hardwareSeen) {
        return;
    }
    // Stored before the attempt, so a failed Open is not repeated every second but waits for the
    // next change.
    _hardwareSeen = seen;
    if (Open()) {
        _log.Write("sound: an audio device appeared; sound is on");
    }
}

// ---- Clips and voices ----

void OpenAlBackend::AddClip(SoundId id, SoundClip clip) {
    // Ids may arrive in any order; the slots skipped stay empty, and Open passes over them.
    if (id >= _clips.size()) {
        _clips.resize(id + 1u);
    }
    if (_device) {
        Device& d = *_device;
        if (id >= d.buffers.size()) {
            d.buffers.resize(id + 1u, 0);
        }
        if (!d.buffers[id]) {
            alGenBuffers(1, &d.buffers[id]);
        }
        // The size is in bytes: 1000 stereo frames are 2000 samples and 4000 bytes. OpenAL copies
        // the data, so the clip can be moved into _clips afterwards.
        alBufferData(d.buffers[id], clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)),
                     clip.sampleRate);
    }
    _clips[id] = std::move(clip);
    // A track asked for before its file came (the page loads them after the first frame).
    for (const MusicState& music : _music) {
        if (music.track == id) {
            ApplyMusic(music);
        }
    }
}

void OpenAlBackend::StartEffect(int voice, SoundId clip, std::optional<Vec3> where, float gain) {
    if (!_device || _paused || voice < 0 || voice >= VoiceBudget::kMaxVoices) {
        return;
    }
    const ALuint buffer = _device->Buffer(clip);
    const ALuint source = _device->voices[static_cast<std::size_t>(voice)];
    // A source must be stopped before its buffer can change. Stopping also comes before the buffer
    // test, so a voice given to a clip without one falls silent instead of playing its old effect
    // on.
    alSourceStop(source);
    if (!buffer) {
        return;
    }
    ALfloat position[3] = {0, 0, 0};
    if (where) {
        ToAl(*where, position);
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A sound without a place sits at the origin relative to the listener, so distance and camera
    // turns do not alter it.
    alSourcei(source, AL_SOURCE_RELATIVE, where ? AL_FALSE : AL_TRUE);
    alSourcefv(source, AL_POSITION, position);
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
}

void OpenAlBackend::StopEffect(int voice) {
    if (_device && voice >= 0 && voice < VoiceBudget::kMaxVoices) {
        alSourceStop(_device->voices[static_cast<std::size_t>(voice)]);
    }
}

void OpenAlBackend::SetListener(const ListenerPose& listener) {
    // Kept even while silent, so that Open can place the listener on a new device.
    _listener = listener;
    if (!_device) {
        return;
    }
    ALfloat position[3];
    ToAl(listener.position, position);
    // AL_ORIENTATION takes the forward vector first, then up.
    const ALfloat orientation[6] = {listener.forward.x, listener.forward.y, listener.forward.z,
                                    listener.up.x,      listener.up.y,      listener.up.z};
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

// ---- Music ----

void OpenAlBackend::SetMusic(SoundId track, float gain, bool playing) {
    MusicState state{track, gain, playing};
    // _music keeps one entry per track: a repeated call replaces the old wish, so a replay never
    // applies an outdated one.
    bool known = false;
    for (MusicState& music : _music) {
        if (music.track == track) {
            music = state;
            known = true;
        }
    }
    if (!known) {
        _music.push_back(state);
    }
    ApplyMusic(state);
}

// A track's source loops its clip; pausing keeps its place, playing again goes on from there.
void OpenAlBackend::ApplyMusic(const MusicState& music) {
    // Not an error: the wish stays in _music, and AddClip or Open applies it once the buffer
    // exists.
    if (!_device || !_device->Buffer(music.track)) {
        return;
    }
    Device& d = *_device;
    ALuint source = 0;
    for (const auto& [track, id] : d.musicSources) {
        if (track == music.track) {
            source = id;
        }
    }
    // Made on first need and kept until Close, even while the track is silent, because the source
    // itself holds the place in the music.
    if (!source) {
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(d.Buffer(music.track)));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        d.musicSources.emplace_back(music.track, source);
    }
    alSourcef(source, AL_GAIN, music.gain);
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Play is sent only to a source not yet playing, since playing it again would restart the
    // track from its beginning, and a fade comes through here at each gain step.
    const bool wanted = music.playing && !_paused;
    if (wanted && state != AL_PLAYING) {
        alSourcePlay(source);
    } else if (!wanted && state == AL_PLAYING) {
        alSourcePause(source);
    }
}

// Holding still pauses whatever plays, effects and music alike, and lets the same go on.
void OpenAlBackend::SetPaused(bool paused) {
    // A second pause must not get through: it would find nothing playing and clear the list of
    // sources to resume.
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    if (!_device) {
        return;
    }
    Device& d = *_device;
    if (paused) {
        d.pausedByUs.clear();
        const auto hold = [&d](ALuint source) {
            ALint state = AL_INITIAL;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // Only sources caught playing are listed, so effects already finished do not sound
            // again when the pause ends.
            if (state == AL_PLAYING) {
                alSourcePause(source);
                d.pausedByUs.push_back(source);
            }
        };
        for (ALuint source : d.voices) {
            hold(source);
        }
        for (const auto& [track, source] : d.musicSources) {
            hold(source);
        }
    } else {
        if (!d.pausedByUs.empty()) {
            // A paused source goes on from where it stopped, and one call starts them all
            // together.
            alSourcePlayv(static_cast<ALsizei>(d.pausedByUs.size()), d.pausedByUs.data());
        }
        d.pausedByUs.clear();
    }
}

}  // namespace th
