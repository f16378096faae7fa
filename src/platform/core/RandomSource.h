#pragma once

#include <cstdint>

namespace th {

// Seeded random numbers (xoshiro128**): the same seed gives the same game on every machine.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // An integer in [min, max], both ends included; min when max < min.
    int RangeInclusive(int min, int max);
    // A real in [0, 1], both ends included.
    float Value();
    // A real in [min, max].
    float Range(float min, float max);

private:
    std::uint32_t Next();
    std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound), bound > 0
    std::uint32_t _s[4]{};
};

}  // namespace th
