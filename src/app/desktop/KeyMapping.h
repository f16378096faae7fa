#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace th {

// Keys are read by their position on the keyboard (SDL scancodes), so WASD steers on any
// layout and the debug keys sit where a US keyboard prints N, M, Space, 1 (the main row, not
// the keypad) and Escape.
std::optional<Key> CommandKeyFor(int scancode);

// The steering axes (x right, y up, each -1..1) from the keyboard's held keys, indexed by
// scancode as SDL_GetKeyboardState gives them; `keyCount` entries long.
Vec2 SteeringAxes(const std::uint8_t* heldByScancode, int keyCount);

}  // namespace th
