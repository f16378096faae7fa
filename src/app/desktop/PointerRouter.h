#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace th {

class InputState;

// Decides what the engine's primary pointer sees of the window's mouse and fingers. One
// pointer at a time owns it (the first mouse button or finger down; others are ignored until
// it lifts). A press that lands on the interface (a button, a panel) belongs to it: none of
// its press, moves or release reach the game's pointer, so tapping a button never steers the
// hero; they reach only the screen pointer, which sees every touch. After a
// release the pointer keeps the release position until a frame has reported the release,
// so a quick tap (reported a frame after it lands) is read where it happened.
class PointerRouter {
public:
    void Down(InputState& input, std::int64_t pointer, Vec2 position, bool onInterface);
    void Move(InputState& input, std::int64_t pointer, Vec2 position);
    void Up(InputState& input, std::int64_t pointer, Vec2 position);
    // After each engine frame, with the state that frame sampled.
    void EndFrame(const InputState& input);

private:
    enum class Owner { None, Engine, Interface };
    Owner _owner = Owner::None;
    std::int64_t _pointer = 0;
    bool _keepingRelease = false;
};

}  // namespace th
