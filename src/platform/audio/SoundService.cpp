#include "platform/audio/SoundService.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundLog.h"

namespace th {

namespace {
constexpr std::string_view kNoMusic = "none";
// A frame of a big fight asks for a few hundred blows; room for them is made once.
constexpr std::size_t kUsualRequests = 512;
constexpr double kFadeSlack = 1e-4;
}  // namespace

SoundService::SoundService(AudioBackend& backend, std::ostream* log, Hearing hearing)
    : _backend(backend), _log(log), _hearing(hearing) {
    _requests.reserve(kUsualRequests);
}

// ---- Names ----

SoundId SoundService::Find(std::string_view name) {
    if (auto it = _ids.find(name); it != _ids.end()) {
        return it->second;
    }
    const auto id = static_cast<SoundId>(_sounds.size());
    _sounds.push_back({std::string(name)});
    _ids.emplace(std::string(name), id);
    return id;
}

std::string_view SoundService::Name(SoundId id) const {
    return id < _sounds.size() ? std::string_view(_sounds[id].name) : kNoMusic;
}

bool SoundService::HasClip(SoundId id) const {
    return id < _sounds.size() && _sounds[id].loaded;
}

void SoundService::AddClip(std::string_view name, SoundClip clip) {
    const SoundId id = Find(name);
    _sounds[id].seconds = clip.Seconds();
    _sounds[id].loaded = true;
    _backend.AddClip(id, std::move(clip));
}

// ---- The game's side ----

void SoundService::Play(SoundId effect, Vec3 where, float gain) {
    if (_soundOn && effect != kNoSound) {
        _requests.push_back({effect, where, gain, 0, static_cast<std::uint32_t>(_requests.size())});
    }
}

void SoundService::PlayInterface(SoundId effect, float gain) {
    if (_soundOn && effect != kNoSound) {
        _requests.push_back({effect, std::nullopt, gain, gain, static_cast<std::uint32_t>(_requests.size())});
    }
}

void SoundService::PlayMusic(SoundId track) {
    _wantedTrack = track;
}

void SoundService::SetSoundOn(bool on) {
    _soundOn = on;
    if (!on) {
        _requests.clear();
        StopAllEffects();
    }
}

void SoundService::SetMusicOn(bool on) {
    if (_musicOn && !on) {
        for (Track& track : _tracks) {
            track.gain = 0;
        }
    }
    _musicOn = on;
}

void SoundService::StopAllEffects() {
    for (int voice = 0; voice < VoiceBudget::kMaxVoices; ++voice) {
        if (_budget.IsSounding(voice)) {
            _backend.StopEffect(voice);
        }
    }
    _budget.StopAll();
}

void SoundService::HoldStill(bool still) {
    if (still != _held) {
        _held = still;
        _backend.SetPaused(still);
    }
}

// ---- The frame's end ----

void SoundService::EndFrame(const ListenerPose& listener, double now, double gameTime, bool worldStill) {
    _backend.Poll(now);
    if (_listener != listener) {
        _listener = listener;
        _backend.SetListener(listener);
    }
    _budget.Expire(now);
    StartRequested(listener, now, gameTime);
    UpdateMusic(now, gameTime, worldStill);
    _lastNow = now;
}

void SoundService::StartRequested(const ListenerPose& listener, double now, double gameTime) {
    for (Request& request : _requests) {
        if (request.where) {
            request.heard = request.gain * _hearing.GainAt(Distance(*request.where, listener.position));
        }
    }
    // Loudest first; among equals, the order they were asked in. Each request knows its place in
    // that order, so the sort needs no room of its own (a stable sort takes some every frame). A
    // level that is not a number, from a place that is not one, sorts as silence.
    const auto level = [](const Request& r) { return std::isnan(r.heard) ? 0.0f : r.heard; };
    std::sort(_requests.begin(), _requests.end(), [&](const Request& a, const Request& b) {
        const float x = level(a);
        const float y = level(b);
        return x != y ? x > y : a.asked < b.asked;
    });
    for (const Request& request : _requests) {
        const Sound& sound = _sounds[request.clip];
        if (!sound.loaded) {
            continue;
        }
        const VoiceBudget::Admission admission =
            _budget.Admit(request.clip, request.heard, sound.seconds, now);
        if (admission.voice < 0) {
            continue;
        }
        _backend.StartEffect(admission.voice, request.clip, request.where, request.gain);
        if (_log) {
            WriteEffectLine(*_log, gameTime, sound.name, request.where, request.heard, _budget.Sounding());
        }
    }
    _requests.clear();
}

SoundService::Track& SoundService::TrackOf(SoundId id) {
    for (Track& track : _tracks) {
        if (track.id == id) {
            return track;
        }
    }
    return _tracks.emplace_back(Track{id});
}

// The track heard fades in and every other one out, kFadeSeconds for a whole fade; a track
// faded out keeps its place and goes on from there when it comes back.
void SoundService::UpdateMusic(double now, double gameTime, bool worldStill) {
    const SoundId heard = _musicOn ? _wantedTrack : kNoSound;
    if (_heardTrack != heard) {
        _heardTrack = heard;
        if (_log) {
            WriteMusicLine(*_log, gameTime, heard == kNoSound ? kNoMusic : Name(heard));
        }
    }
    if (heard != kNoSound) {
        TrackOf(heard);
    }
    const bool moving = !worldStill && !_held;
    const double elapsed = moving && _lastNow ? std::max(0.0, now - *_lastNow) : 0.0;
    const double step = elapsed / kFadeSeconds;
    for (Track& track : _tracks) {
        const double target = track.id == heard ? 1 : 0;
        track.gain =
            track.gain < target ? std::min(target, track.gain + step) : std::max(target, track.gain - step);
        // Frame times do not add up to a whole second exactly; a fade that is all but done is done.
        if (std::abs(track.gain - target) < kFadeSlack) {
            track.gain = target;
        }
        const bool playing = moving && track.gain > 0;
        if (track.gain != track.sentGain || playing != track.sentPlaying) {
            track.sentGain = track.gain;
            track.sentPlaying = playing;
            _backend.SetMusic(track.id, static_cast<float>(track.gain), playing);
        }
    }
}

}  // namespace th
