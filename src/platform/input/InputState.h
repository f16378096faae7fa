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

// One pointer's events as fed between frames, turned into a frame's state by Sample(), so a
// press and release that both arrive between two frames still show as pressed and released.
class PointerFeed {
public:
    void Down(Vec2 position);
    void Move(Vec2 position) { _position = position; }
    void Up(Vec2 position);
    void Sample();
    const PointerState& State() const { return _state; }

private:
    PointerState _state;
    bool _down = false;      // the pointer is down now
    bool _pressed = false;   // a press arrived
    bool _released = false;  // a release arrived
    Vec2 _position;
};

// Input as the game reads it during one frame. A front end (window, script, test) feeds events
// between frames; Sample() at the start of the frame turns them into this frame's state.
//
// Two views of the primary pointer: Pointer() is what the interface leaves to the game (a
// press on a button or a panel never shows there, so tapping a button never steers the hero),
// ScreenPointer() every press wherever it lands (for what shows touches on the screen itself).
class InputState {
public:
    // Feeding, between frames. The Pointer* calls feed both views, the ScreenPointer* calls
    // only the screen's: for a press the interface has taken.
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void ScreenPointerDown(Vec2 position) { _screenFeed.Down(position); }
    void ScreenPointerMove(Vec2 position) { _screenFeed.Move(position); }
    void ScreenPointerUp(Vec2 position) { _screenFeed.Up(position); }
    void KeyDown(Key key);
    // Keyboard steering (arrow keys, WASD) as joystick axes in -1..1; non-zero counts as a held pointer.
    void SetKeyAxes(Vec2 axes) { _fedKeyAxes = axes; }

    // Frame step 1.
    void Sample();

    // Reading, during the frame.
    const PointerState& Pointer() const { return _gameFeed.State(); }
    const PointerState& ScreenPointer() const { return _screenFeed.State(); }
    bool IsPointerHeld() const { return Pointer().held || IsSteeringByKeys(); }
    bool IsPointerPressed() const { return Pointer().pressed; }
    bool IsPointerReleased() const { return Pointer().released; }
    Vec2 PointerPosition() const { return Pointer().position; }
    bool IsKeyDown(Key key) const { return _keysDown[static_cast<int>(key)]; }
    Vec2 KeyAxes() const { return _keyAxes; }
    bool IsSteeringByKeys() const { return _keyAxes.x != 0 || _keyAxes.y != 0; }

private:
    PointerFeed _gameFeed;
    PointerFeed _screenFeed;
    bool _keysDown[static_cast<int>(Key::Count)]{};
    Vec2 _keyAxes;

    // Fed since the last sample.
    std::vector<Key> _fedKeys;
    Vec2 _fedKeyAxes;
};

}  // namespace th
