#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputState.h"

namespace th {

class Engine;

// Input events at given frames, read from a JSON file:
//   {"events": [
//     {"frame": 10, "type": "pointerDown", "x": 270, "y": 700},
//     {"frame": 11, "type": "pointerMove", "x": 300, "y": 700},
//     {"frame": 130, "type": "pointerUp", "x": 300, "y": 700},
//     {"frame": 20, "type": "drag", "from": [270, 700], "to": [420, 700], "frames": 120},
//     {"frame": 5, "type": "key", "key": "Space"},          // N, M, Space, 1, Escape
//     {"frame": 40, "type": "joystick", "x": 1, "y": 0},    // keyboard-style steering; 0,0 ends it
//     {"frame": 60, "type": "click", "object": "StartButton"}
//   ]}
// Frames count from 1, the first frame the engine steps. Both front ends feed the same events.
// A press that lands on the interface (a button that can be pressed, a panel) is the
// interface's, as in the window: it and its moves and release reach only the screen pointer,
// never the game's, so a scripted tap on a popup does not steer the hero.
class ScriptedInput {
public:
    static std::optional<ScriptedInput> Load(const std::string& path, std::string& error);
    static std::optional<ScriptedInput> Parse(const std::string& json, const std::string& name,
                                              std::string& error);

    // Feeds the events of `frame` into the engine's input (call before stepping that frame).
    // Clicks go to the named object's Button; a missing button is logged, not fatal.
    void Apply(Engine& engine, std::uint64_t frame);

    struct Event {
        std::uint64_t frame = 0;
        enum class Kind {
            PointerDown,
            PointerMove,
            PointerUp,
            Key,
            Joystick,
            Click
        } kind = Kind::PointerMove;
        Vec2 position;
        Key key = Key::Space;
        std::string object;
    };

private:
    void Press(Engine& engine, Vec2 position);

    std::vector<Event> _events;  // sorted by frame, file order within a frame
    bool _pressOnInterface = false;
};

}  // namespace th
