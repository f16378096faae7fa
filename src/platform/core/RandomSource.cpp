/*
 * Draws every number from one 128-bit state that Seed fills and Next advances. Since each draw
 * changes what later calls return, a repeatable run needs the same calls in the same order; empty
 * integer ranges return min without drawing.
 */
#include "platform/core/RandomSource.h"

namespace th {

namespace {
std::uint32_t Rotl(std::uint32_t x, int k) {
    // k must be 1 to 31, as a shift by 32 bits is undefined.
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    // SplitMix advances the local seed, so a and b differ and cannot both be zero. Even seed 0
    // thus avoids the all-zero state, from which the generator would return zeros forever.
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    _s[0] = static_cast<std::uint32_t>(a);
    _s[1] = static_cast<std::uint32_t>(a >> 32);
    _s[2] = static_cast<std::uint32_t>(b);
    _s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomSource::Next() {
    std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

std::uint32_t RandomSource::Below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: no modulo bias.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // Unsigned wraparound makes this 2^32 mod bound. For bound 10 it is 6, so draws whose low
        // half is 0 to 5 are repeated, leaving each result equally likely.
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened before subtracting because the span can exceed int, up to 4294967295.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

int RandomSource::RangeInclusive(int min, int max) {
    if (max < min) {
        return min;
    }
    std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
    // Only the full int range gets here: its 2^32 values do not fit Below's 32-bit bound, and a
    // raw draw already covers them evenly.
    if (span > 0xFFFFFFFFll) {
        return static_cast<int>(min + static_cast<std::int64_t>(Next()));
    }
    return static_cast<int>(min + static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1: both 0 and 1 can come out.
    return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace th
