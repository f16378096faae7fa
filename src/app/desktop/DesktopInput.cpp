/*
 * Translates SDL events into calls on the engine's input, after bringing mouse and finger
 * positions into the same screen pixels. Mouse and fingers share one pointer router, told apart by
 * their ids, while keys go straight to the input state. EndFrame has to follow the engine's step,
 * so that the frame sees a release before the router finishes with it.
 */
#include "app/desktop/DesktopInput.h"

#include <SDL.h>

#include <limits>

#include "app/desktop/InterfaceLayer.h"
#include "app/desktop/KeyMapping.h"
#include "platform/engine/Engine.h"

namespace th {
namespace {

// The mouse counts as one more pointer beside the fingers, under an id no finger is given.
constexpr std::int64_t kMousePointer = std::numeric_limits<std::int64_t>::min();

// SDL gives touch positions as fractions of the window: x 0.5 on a screen 1920 wide becomes 960.
Vec2 FingerPosition(const SDL_TouchFingerEvent& finger, const ScreenInfo& screen) {
    return {finger.x * screen.width, finger.y * screen.height};
}

// Steering is worked out from all the keys held now, not from the event, so a release needs no
// matching with its press.
void UpdateSteering(InputState& input) {
    int keyCount = 0;
    const Uint8* held = SDL_GetKeyboardState(&keyCount);
    input.SetKeyAxes(SteeringAxes(held, keyCount));
}

}  // namespace

void DesktopInput::HandleEvent(const SDL_Event& event, Engine& engine, const InterfaceLayer& ui,
                               float pixelRatio) {
    InputState& input = engine.Input();
    // With a ratio of 2, a click at (100, 50) lands on screen pixel (200, 100).
    const auto mouseAt = [pixelRatio](int x, int y) {
        return Vec2{static_cast<float>(x) * pixelRatio, static_cast<float>(y) * pixelRatio};
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const Vec2 at = mouseAt(event.button.x, event.button.y);
                // The interface is asked only at the press whether it wants the pointer; moves and
                // releases carry just the id and position.
                _pointer.Down(input, kMousePointer, at, ui.WantsPointerAt(at));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _pointer.Move(input, kMousePointer, mouseAt(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                _pointer.Up(input, kMousePointer, mouseAt(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN: {
            const Vec2 at = FingerPosition(event.tfinger, engine.Screen());
            _pointer.Down(input, event.tfinger.fingerId, at, ui.WantsPointerAt(at));
            break;
        }
        case SDL_FINGERMOTION:
            _pointer.Move(input, event.tfinger.fingerId, FingerPosition(event.tfinger, engine.Screen()));
            break;
        case SDL_FINGERUP:
            _pointer.Up(input, event.tfinger.fingerId, FingerPosition(event.tfinger, engine.Screen()));
            break;
        case SDL_KEYDOWN:
            // A held key sends repeated key-down events; only the first counts as a press. Keys
            // without a command still reach the steering update below.
            if (event.key.repeat == 0) {
                if (const std::optional<Key> key = CommandKeyFor(event.key.keysym.scancode)) {
                    input.KeyDown(*key);
                }
            }
            UpdateSteering(input);
            break;
        case SDL_KEYUP:
            UpdateSteering(input);
            break;
        default:
            break;
    }
}

void DesktopInput::EndFrame(Engine& engine) {
    _pointer.EndFrame(engine.Input());
}

}  // namespace th
