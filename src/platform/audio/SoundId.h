#pragma once

#include <cstdint>

namespace th {

// A sound file's handle: names become ids once, when a component is made.
using SoundId = std::uint16_t;
inline constexpr SoundId kNoSound = 0xFFFF;

}  // namespace th
