#include "platform/presentation/ParticleEffect.h"

#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"

namespace th {

// Playing again restarts the effect, as a fresh burst of hit sparks should.
void ParticleEffect::Play() {
    _playing = true;
    _elapsed = 0;
    ++_playCount;
}

void ParticleEffect::Describe(Fields& f) {
    f.Choice("preset", _preset, {"dust", "smoke", "sparkle", "hit", "rain", "wind"});
    f("color", _color);
    f("duration", _duration);
    f("playOnStart", _playOnStart);
}

// On creation and on every enable, before any first-frame step, so a component that stops the
// effect on its own first frame always has the last word.
void ParticleEffect::OnEnable() {
    if (_playOnStart) {
        Play();
    }
}

void ParticleEffect::OnFrame() {
    if (!_playing) {
        return;
    }
    _elapsed += Time().Delta();
    if (_duration > 0 && _elapsed >= _duration) {
        _playing = false;
    }
}

}  // namespace th
