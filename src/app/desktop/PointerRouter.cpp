/*
 * Routes one pointer's press, moves and release either to the game's pointer or to the screen
 * pointer. Down picks the owner, Move and Up follow it, and EndFrame must run after each engine
 * frame so that hovering can resume after a release.
 */
#include "app/desktop/PointerRouter.h"

#include "platform/input/InputState.h"

namespace th {

void PointerRouter::Down(InputState& input, std::int64_t pointer, Vec2 position, bool onInterface) {
    // A second finger is dropped here, before `_pointer` changes, so its later moves and release
    // match nothing.
    if (_owner != Owner::None) {
        return;
    }
    _pointer = pointer;
    if (onInterface) {
        _owner = Owner::Interface;
        input.ScreenPointerDown(position);
        return;
    }
    _owner = Owner::Engine;
    _keepingRelease = false;
    input.PointerDown(position);
}

// With nothing pressed the pointer still follows the mouse, like a cursor.
void PointerRouter::Move(InputState& input, std::int64_t pointer, Vec2 position) {
    const bool owns = _owner == Owner::Engine && pointer == _pointer;
    const bool hovering = _owner == Owner::None && !_keepingRelease;
    if (owns || hovering) {
        input.PointerMove(position);
    } else if (_owner == Owner::Interface && pointer == _pointer) {
        input.ScreenPointerMove(position);
    }
}

void PointerRouter::Up(InputState& input, std::int64_t pointer, Vec2 position) {
    if (_owner == Owner::None || pointer != _pointer) {
        return;
    }
    if (_owner == Owner::Engine) {
        input.PointerUp(position);
        // Hover moves are held back from here until EndFrame sees the release reported; otherwise
        // they would overwrite the tap's position.
        _keepingRelease = true;
    } else {
        input.ScreenPointerUp(position);
    }
    _owner = Owner::None;
}

void PointerRouter::EndFrame(const InputState& input) {
    if (input.IsPointerReleased()) {
        _keepingRelease = false;
    }
}

}  // namespace th
