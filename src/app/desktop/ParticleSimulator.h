#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/desktop/FrameBatch.h"

namespace th {

// The look of one preset: how particles are born, move and fade.
struct ParticlePreset {
    float ratePerSecond = 0;  // while playing
    int burst = 0;            // on every Play()
    float life = 1;
    float startSize = 0.3f;  // across, in scene units
    float endSize = 0.3f;
    Color color;
    Vec3 velocity;
    float spread = 0;   // random speed added in any direction
    float gravity = 0;  // added to the vertical speed per second
    float drag = 0;     // fraction of the speed lost per second
    Vec3 emitOffset;    // centre of the birth box from the effect's position
    Vec3 emitExtent;    // half sizes of the birth box
    float streak = 0;   // seconds of motion drawn behind a particle (rain, wind)
    int maxParticles = 256;
};

// "dust", "smoke", "sparkle", "hit", "rain" and "wind"; anything else looks like dust.
const ParticlePreset& ParticlePresetNamed(std::string_view name);

// The live particles of one effect, simulated on the CPU with its own random numbers so
// drawing never disturbs the game's random sequence.
class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticlePreset& preset, std::uint32_t seed)
        : _preset(&preset), _random(seed) {}

    // `plays` is the effect's play count: each new play fires the preset's burst.
    void Advance(float delta, Vec3 origin, bool playing, int plays, Color tint);
    void AppendTo(std::vector<ParticleInstance>& out) const;
    std::size_t LiveCount() const { return _particles.size(); }

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
    };
    void Emit(Vec3 origin);
    float Random01();
    float RandomSigned() { return Random01() * 2 - 1; }

    const ParticlePreset* _preset;
    std::uint32_t _random;
    std::vector<Particle> _particles;
    float _emitDebt = 0;
    int _plays = 0;
    Color _tint;
};

}  // namespace th
