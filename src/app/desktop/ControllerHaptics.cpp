#include "app/desktop/ControllerHaptics.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace th {

ControllerRumble RumbleFor(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light:
            return {0x1800, 0x3000, 35};
        case HapticPulse::Medium:
            return {0x4000, 0x6000, 60};
        case HapticPulse::Heavy:
            return {0xB000, 0x9000, 110};
        case HapticPulse::Success:
            return {0x2800, 0x5000, 150};
        case HapticPulse::Warning:
            return {0x6000, 0x8000, 260};
        case HapticPulse::Failure:
            return {0xFFFF, 0xC000, 420};
    }
    // Reached only by a value outside the enum; it rumbles nothing.
    return {0, 0, 0};
}

ControllerHaptics::ControllerHaptics(bool printing, std::ostream& out)
    : _controllersReady(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    if (printing) {
        _printer.emplace(out);
    }
}

ControllerHaptics::~ControllerHaptics() {
    // The handle must be closed before its subsystem goes. SDL counts subsystem starts, so only a
    // successful one is undone.
    if (_controller) {
        SDL_GameControllerClose(_controller);
    }
    if (_controllersReady) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void ControllerHaptics::Follow(const FrameClock& clock) {
    if (_printer) {
        _printer->Follow(clock);
    }
}

void ControllerHaptics::Pulse(HapticPulse pulse) {
    if (_printer) {
        _printer->Pulse(pulse);
    }
#ifdef __EMSCRIPTEN__
    // On the page the phone itself shakes, for as long as a controller would rumble; browsers
    // without the vibration API (and desktops) feel nothing, and none shakes a page the player
    // has not touched yet (asking then counts as an error on the page).
    // clang-format off
    EM_ASM({
        const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
        if (navigator.vibrate && touched) navigator.vibrate($0);
    }, RumbleFor(pulse).milliseconds);
    // clang-format on
#endif
    if (FindController()) {
        const ControllerRumble rumble = RumbleFor(pulse);
        // A controller without motors refuses the rumble; nothing else is to be done about it.
        SDL_GameControllerRumble(_controller, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds);
    }
}

// Keeps the controller while it stays attached, else takes the first one connected now.
bool ControllerHaptics::FindController() {
    if (!_controllersReady) {
        return false;
    }
    if (_controller && SDL_GameControllerGetAttached(_controller)) {
        return true;
    }
    if (_controller) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    // Indexes cover plain joysticks too, which are skipped. A failed open leaves the handle null,
    // so the search goes on.
    for (int index = 0; index < SDL_NumJoysticks() && !_controller; ++index) {
        if (SDL_IsGameController(index)) {
            _controller = SDL_GameControllerOpen(index);
        }
    }
    return _controller != nullptr;
}

}  // namespace th
