#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace th {

enum class Key : std::uint8_t { N, M, Space, Digit1, Escape, Count };

// The primary pointer as sampled for the frame, in window pixels (origin top left).
struct PointerState {
    bool pressed = false;   // went down this frame
    bool held = false;      // down during this frame
    bool released = false;  // went up this frame
    Vec2 position;
};

// Input as the game reads it during one frame. A front end (window, script, test) feeds events
// between frames; Sample() at the start of the frame turns them into this frame's state, so a
// press and release that both arrive between two frames still show as pressed and released.
class InputState {
public:
    // Feeding, between frames.
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void KeyDown(Key key);
    // Keyboard steering (arrow keys, WASD) as joystick axes in -1..1; non-zero counts as a held pointer.
    void SetKeyAxes(Vec2 axes) { _fedKeyAxes = axes; }

    // Frame step 1.
    void Sample();

    // Reading, during the frame.
    const PointerState& Pointer() const { return _pointer; }
    bool IsPointerHeld() const { return _pointer.held || IsSteeringByKeys(); }
    bool IsPointerPressed() const { return _pointer.pressed; }
    bool IsPointerReleased() const { return _pointer.released; }
    Vec2 PointerPosition() const { return _pointer.position; }
    bool IsKeyDown(Key key) const { return _keysDown[static_cast<int>(key)]; }
    Vec2 KeyAxes() const { return _keyAxes; }
    bool IsSteeringByKeys() const { return _keyAxes.x != 0 || _keyAxes.y != 0; }

private:
    PointerState _pointer;
    bool _keysDown[static_cast<int>(Key::Count)]{};
    Vec2 _keyAxes;

    // Fed since the last sample.
    bool _fedDown = false;     // the pointer is down now
    bool _fedPressed = false;  // a press arrived
    bool _fedReleased = false; // a release arrived
    Vec2 _fedPosition;
    std::vector<Key> _fedKeys;
    Vec2 _fedKeyAxes;
};

}  // namespace th
