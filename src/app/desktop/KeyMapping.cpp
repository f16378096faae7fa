/*
 * Translates SDL scancodes into the game's command keys and held keys into a steering vector,
 * keeping no state between calls.
 */
#include "app/desktop/KeyMapping.h"

#include <SDL_scancode.h>

namespace th {
namespace {

bool IsHeld(const std::uint8_t* held, int keyCount, SDL_Scancode first, SDL_Scancode second) {
    // The bound is tested first so that a short key array is never read past its end.
    const auto down = [&](SDL_Scancode code) { return code < keyCount && held[code] != 0; };
    return down(first) || down(second);
}

// Opposite directions cancel: with Left and D both held, the result is 0.
float Axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

}  // namespace

std::optional<Key> CommandKeyFor(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_N:
            return Key::N;
        case SDL_SCANCODE_M:
            return Key::M;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_1:
            return Key::Digit1;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        default:
            return std::nullopt;
    }
}

// Diagonals are not shortened: Right with W gives (1, 1), longer than either alone.
Vec2 SteeringAxes(const std::uint8_t* heldByScancode, int keyCount) {
    const auto held = [&](SDL_Scancode a, SDL_Scancode b) { return IsHeld(heldByScancode, keyCount, a, b); };
    return {Axis(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A), held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)),
            Axis(held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S), held(SDL_SCANCODE_UP, SDL_SCANCODE_W))};
}

}  // namespace th
