#include "platform/input/InputState.h"

namespace th {

void PointerFeed::Down(Vec2 position) {
    _down = true;
    _pressed = true;
    _position = position;
}

void PointerFeed::Up(Vec2 position) {
    _down = false;
    _released = true;
    _position = position;
}

void PointerFeed::Sample() {
    bool wasHeld = _state.held;
    _state.pressed = _pressed && (!wasHeld || _released);
    // A tap that went down and up between two frames is held for the frame it lands in, so
    // every reader sees the press; the release then shows on the next frame.
    bool tapped = _pressed && !_down;
    _state.held = _down || tapped;
    _state.released = wasHeld && !_down && !tapped;
    _state.position = _position;
    _pressed = false;
    _released = tapped;  // the release of a tap is delivered next frame
    if (tapped) {
        _down = false;
    }
}

void InputState::PointerDown(Vec2 position) {
    _gameFeed.Down(position);
    _screenFeed.Down(position);
}

void InputState::PointerMove(Vec2 position) {
    _gameFeed.Move(position);
    _screenFeed.Move(position);
}

void InputState::PointerUp(Vec2 position) {
    _gameFeed.Up(position);
    _screenFeed.Up(position);
}

void InputState::KeyDown(Key key) {
    _fedKeys.push_back(key);
}

void InputState::Sample() {
    _gameFeed.Sample();
    _screenFeed.Sample();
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
