/*
 * Simulates short-lived particles from a fixed table of presets. Each Advance ages and moves the
 * living, removes the expired, and then adds newborns from play bursts and the steady rate;
 * AppendTo turns what is left into instances without changing it. An emitter keeps only a pointer
 * to its preset, so the preset must outlive it.
 */
#include "app/desktop/ParticleSimulator.h"

#include <algorithm>

namespace th {

namespace {

ParticlePreset Dust() {
    ParticlePreset p;
    p.burst = 14;
    p.life = 0.7f;
    p.startSize = 0.35f;
    p.endSize = 0.9f;
    p.color = {0.74f, 0.64f, 0.5f, 0.75f};
    p.velocity = {0, 0.6f, 0};
    p.spread = 2.2f;
    p.gravity = -0.6f;
    p.drag = 2.5f;
    p.emitExtent = {0.3f, 0.05f, 0.3f};
    return p;
}

ParticlePreset Smoke() {
    ParticlePreset p;
    p.ratePerSecond = 12;
    p.burst = 4;
    p.life = 2.2f;
    p.startSize = 0.5f;
    p.endSize = 1.6f;
    p.color = {0.6f, 0.6f, 0.63f, 0.45f};
    p.velocity = {0.2f, 1.3f, 0};
    p.spread = 0.35f;
    p.drag = 0.3f;
    p.emitExtent = {0.3f, 0.2f, 0.3f};
    return p;
}

ParticlePreset Sparkle() {
    ParticlePreset p;
    p.ratePerSecond = 30;
    p.burst = 24;
    p.life = 0.9f;
    p.startSize = 0.22f;
    p.endSize = 0.02f;
    p.color = {1, 0.93f, 0.45f, 1};
    p.velocity = {0, 1.6f, 0};
    p.spread = 1.2f;
    p.drag = 1;
    p.emitOffset = {0, 0.8f, 0};
    p.emitExtent = {0.5f, 0.7f, 0.5f};
    return p;
}

ParticlePreset Hit() {
    ParticlePreset p;
    p.burst = 18;
    p.life = 0.35f;
    p.startSize = 0.22f;
    p.endSize = 0.05f;
    p.color = {1, 0.86f, 0.6f, 1};
    p.spread = 6;
    p.gravity = -9;
    p.drag = 1.5f;
    p.emitOffset = {0, 1, 0};
    p.emitExtent = {0.1f, 0.1f, 0.1f};
    return p;
}

ParticlePreset Rain() {
    ParticlePreset p;
    p.ratePerSecond = 260;
    p.life = 0.9f;
    p.startSize = 0.035f;
    p.endSize = 0.035f;
    p.color = {0.72f, 0.8f, 0.92f, 0.55f};
    p.velocity = {1.5f, -20, 0};
    p.spread = 0.5f;
    p.emitOffset = {0, 12, 0};
    p.emitExtent = {14, 1, 14};
    p.streak = 0.04f;
    // At 260 a second with lives averaging 0.9 s, about 234 drops are alive at once, close to the
    // default limit of 256.
    p.maxParticles = 400;
    return p;
}

ParticlePreset Wind() {
    ParticlePreset p;
    p.ratePerSecond = 10;
    p.life = 1.6f;
    p.startSize = 0.05f;
    p.endSize = 0.05f;
    p.color = {1, 1, 1, 0.35f};
    p.velocity = {7, 0, 1};
    p.spread = 1;
    p.emitOffset = {0, 1.5f, 0};
    p.emitExtent = {12, 1.5f, 12};
    p.streak = 0.15f;
    return p;
}

}  // namespace

const ParticlePreset& ParticlePresetNamed(std::string_view name) {
    // Built once on the first call and kept until the program ends, so emitters can hold on to the
    // returned reference.
    static const ParticlePreset dust = Dust(), smoke = Smoke(), sparkle = Sparkle(), hit = Hit(),
                                rain = Rain(), wind = Wind();
    if (name == "smoke")
        return smoke;
    if (name == "sparkle")
        return sparkle;
    if (name == "hit")
        return hit;
    if (name == "rain")
        return rain;
    if (name == "wind")
        return wind;
    return dust;
}

// The seed must not be 0, which xorshift maps to itself. The top 24 bits fit a float exactly, so
// the result is at least 0 and below 1.
float ParticleEmitter::Random01() {
    // xorshift32: cheap, and independent of the game's random source.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(Vec3 origin) {
    // At the limit the newborn is dropped, not queued, and no older particle is replaced.
    if (static_cast<int>(_particles.size()) >= _preset->maxParticles) {
        return;
    }
    const ParticlePreset& p = *_preset;
    Vec3 position = origin + p.emitOffset +
                    Vec3{RandomSigned() * p.emitExtent.x, RandomSigned() * p.emitExtent.y,
                         RandomSigned() * p.emitExtent.z};
    Vec3 jitter{RandomSigned(), RandomSigned(), RandomSigned()};
    // The jitter gives only a direction; its speed is 40 to 100 percent of the spread.
    Vec3 velocity = p.velocity + jitter.Normalized() * (p.spread * (0.4f + 0.6f * Random01()));
    // Lives vary by a quarter either way, so a burst does not vanish all at once: 0.7 s becomes
    // 0.525 to 0.875 s.
    _particles.push_back({position, velocity, 0, p.life * (0.75f + 0.5f * Random01())});
}

void ParticleEmitter::Advance(float delta, Vec3 origin, bool playing, int plays, Color tint) {
    const ParticlePreset& p = *_preset;
    _tint = tint;
    for (Particle& particle : _particles) {
        particle.age += delta;
        particle.velocity.y += p.gravity * delta;
        // The floor at 0 stops a long step from reversing the motion: drag 2.5 over 0.5 s would
        // otherwise give a factor of -0.25.
        particle.velocity *= std::max(0.0f, 1 - p.drag * delta);
        particle.position += particle.velocity * delta;
    }
    // Expired particles go before new ones are born, so their places count as free under the
    // limit.
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.life; });

    // Catches up one burst for each play since the last call, so several plays within one frame
    // all fire.
    for (; _plays < plays; ++_plays) {
        for (int i = 0; i < p.burst; ++i) {
            Emit(origin);
        }
    }
    if (playing && p.ratePerSecond > 0) {
        // Carries the fraction between frames: at 10 a second and 0.016 s steps, 0.16 is added
        // each time and the seventh step emits one, leaving 0.12.
        _emitDebt += p.ratePerSecond * delta;
        for (; _emitDebt >= 1; _emitDebt -= 1) {
            Emit(origin);
        }
    } else {
        // Cleared so that a restarted effect does not begin with a leftover fraction.
        _emitDebt = 0;
    }
}

void ParticleEmitter::AppendTo(std::vector<ParticleInstance>& out) const {
    const ParticlePreset& p = *_preset;
    for (const Particle& particle : _particles) {
        float u = particle.age / particle.life;
        // Fades in over the first tenth of life and out towards its end: u = 0.05 gives 0.475 and
        // u = 0.5 gives 0.5. A newborn starts fully transparent instead of popping in.
        float fade = std::min(1.0f, u * 10) * (1 - u);
        float size = p.startSize + (p.endSize - p.startSize) * u;
        Vec3 stretch = particle.velocity * p.streak;
        out.push_back(
            {{particle.position.x, particle.position.y, particle.position.z},
             size,
             {p.color.r * _tint.r, p.color.g * _tint.g, p.color.b * _tint.b, p.color.a * _tint.a * fade},
             {stretch.x, stretch.y, stretch.z},
             0});
    }
}

}  // namespace th
