#include "platform/input/InputState.h"

namespace th {

void InputState::PointerDown(Vec2 position) {
    _fedDown = true;
    _fedPressed = true;
    _fedPosition = position;
}

void InputState::PointerMove(Vec2 position) { _fedPosition = position; }

void InputState::PointerUp(Vec2 position) {
    _fedDown = false;
    _fedReleased = true;
    _fedPosition = position;
}

void InputState::KeyDown(Key key) { _fedKeys.push_back(key); }

void InputState::Sample() {
    bool wasHeld = _pointer.held;
    _pointer.pressed = _fedPressed && (!wasHeld || _fedReleased);
    // A tap that went down and up between two frames is held for the frame it lands in, so
    // every reader sees the press; the release then shows on the next frame.
    bool tapped = _fedPressed && !_fedDown;
    _pointer.held = _fedDown || tapped;
    _pointer.released = wasHeld && !_fedDown && !tapped;
    _pointer.position = _fedPosition;
    _fedPressed = false;
    _fedReleased = tapped;  // the release of a tap is delivered next frame
    if (tapped) {
        _fedDown = false;
    }

    for (bool& k : _keysDown) {
        k = false;
    }
    for (Key k : _fedKeys) {
        _keysDown[static_cast<int>(k)] = true;
    }
    _fedKeys.clear();
    _keyAxes = _fedKeyAxes;
}

}  // namespace th
