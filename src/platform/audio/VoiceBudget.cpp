/*
 * Admission passes two gates: the start window of the clip's kind first, then a search of the
 * fixed voice array. A start is noted only after both pass, so dropped effects do not use up the
 * window. `_sounding` mirrors the number of occupied voices and changes along with them. Admit
 * does not free finished voices itself, so Expire has to run before it for ended clips to make
 * room.
 */
#include "platform/audio/VoiceBudget.h"

namespace th {

namespace {
// Frame times are floats added up in doubles: six frames of 1/60 s may come out a hair under 0.1.
constexpr double kWindowSlack = 1e-6;
}  // namespace

void VoiceBudget::Expire(double now) {
    for (Voice& voice : _voices) {
        if (voice.clip != kNoSound && voice.ends <= now) {
            voice.clip = kNoSound;
            --_sounding;
        }
    }
}

VoiceBudget::Admission VoiceBudget::Admit(SoundId clip, float heard, double seconds, double now) {
    Admission admission;
    if (IsKindBusy(clip, now)) {
        return admission;
    }
    admission.voice = VoiceFor(heard, admission.stolen);
    if (admission.voice < 0) {
        return admission;
    }
    Voice& voice = _voices[static_cast<std::size_t>(admission.voice)];
    // A stolen voice is already counted; only a free one adds to the total.
    if (!admission.stolen) {
        ++_sounding;
    }
    voice = {clip, now + seconds, heard};
    NoteStart(clip, now);
    return admission;
}

void VoiceBudget::StopAll() {
    for (Voice& voice : _voices) {
        voice.clip = kNoSound;
    }
    _sounding = 0;
}

bool VoiceBudget::IsKindBusy(SoundId clip, double now) {
    // Growing here lets NoteStart index `_recent` unchecked, so Admit must ask this first.
    if (clip >= _recent.size()) {
        _recent.resize(clip + 1u);
    }
    const RecentStarts& recent = _recent[clip];
    // With four starts noted, `next` is the oldest: after starts at 0, 0.02, 0.04 and 0.06, a
    // fifth is refused until about 0.1.
    return recent.count == kStartsPerKind &&
           now - recent.times[static_cast<std::size_t>(recent.next)] < kKindWindow - kWindowSlack;
}

void VoiceBudget::NoteStart(SoundId clip, double now) {
    RecentStarts& recent = _recent[clip];
    recent.times[static_cast<std::size_t>(recent.next)] = now;
    recent.next = (recent.next + 1) % kStartsPerKind;
    if (recent.count < kStartsPerKind) {
        ++recent.count;
    }
}

// A free voice first; else the quietest sounding one, if the newcomer is heard louder.
int VoiceBudget::VoiceFor(float heard, bool& stolen) const {
    int quietest = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& voice = _voices[static_cast<std::size_t>(i)];
        if (voice.clip == kNoSound) {
            stolen = false;
            return i;
        }
        if (quietest < 0 || voice.heard < _voices[static_cast<std::size_t>(quietest)].heard) {
            quietest = i;
        }
    }
    // An equally loud newcomer is dropped, not swapped in.
    stolen = heard > _voices[static_cast<std::size_t>(quietest)].heard;
    return stolen ? quietest : -1;
}

}  // namespace th
