/*
 * Turns a JSON script into a flat list of input events sorted by frame, and plays them into the
 * engine one frame at a time. The readers throw a ScriptError from any depth with the place of the
 * problem; Parse catches it and builds the message, so a script is accepted whole or not at all.
 * Drags are expanded while parsing, so playback knows only single presses, moves and releases. A
 * press decides which pointer the later moves and the release go to, so frames have to be applied
 * in ascending order.
 */
#include "app/headless/ScriptedInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "platform/core/TextFile.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerCover.h"

namespace th {

using nlohmann::json;
using Kind = ScriptedInput::Event::Kind;

namespace {

// Far above any script a person or a bot writes, and far below what would exhaust memory.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
// A drag is expanded into one move per frame; longer than a quarter hour is a typo.
constexpr std::uint64_t kMaxDragFrames = 60 * 60 * 15;

// A problem found at a place in the file (a JSON pointer, as scene errors use); becomes
// "<file>: <pointer>: <problem>".
struct ScriptError {
    std::string path;
    std::string problem;
};

// Returns a reference into `event`, valid only as long as the parsed document. A missing field has
// no place of its own, so the error points at the event that lacks it.
const json& Member(const json& event, const std::string& path, const char* name) {
    auto it = event.find(name);
    if (it == event.end()) {
        throw ScriptError{path, std::string("missing field \"") + name + "\""};
    }
    return *it;
}

float ReadNumber(const json& value, const std::string& path) {
    if (!value.is_number()) {
        throw ScriptError{path, "expected a number"};
    }
    // Compared as a double, because converting a value beyond the float range is undefined: 1e38
    // passes, 1e39 is refused here.
    if (std::abs(value.get<double>()) > FLT_MAX) {
        throw ScriptError{path, "number out of range: " + value.dump()};
    }
    return value.get<float>();
}

float ReadNumber(const json& event, const std::string& path, const char* name) {
    return ReadNumber(Member(event, path, name), path + "/" + name);
}

std::uint64_t ReadFrame(const json& event, const std::string& path, const char* name) {
    const json& value = Member(event, path, name);
    // The library calls a number unsigned only if it is an integer written without a minus sign,
    // so -1, 1.5 and 60.0 all fail the first test. An integer too large for 64 bits is parsed as a
    // floating-point number and fails it too, so the later reads are exact.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() < 1 ||
        value.get<std::uint64_t>() > kMaxRunFrames) {
        throw ScriptError{path + "/" + name,
                          "expected a whole number of frames from 1 to " + std::to_string(kMaxRunFrames)};
    }
    return value.get<std::uint64_t>();
}

Vec2 ReadPoint(const json& event, const std::string& path, const char* name) {
    const json& value = Member(event, path, name);
    if (!value.is_array() || value.size() != 2) {
        throw ScriptError{path + "/" + name, "expected [x, y]"};
    }
    // A bad coordinate is reported by its index, such as /events/3/from/1 for the y of the fourth
    // event.
    return {ReadNumber(value[0], path + "/" + name + "/0"), ReadNumber(value[1], path + "/" + name + "/1")};
}

Key ReadKey(const json& event, const std::string& path) {
    const json& value = Member(event, path, "key");
    static const std::pair<const char*, Key> kKeys[] = {
        {"N", Key::N}, {"M", Key::M}, {"Space", Key::Space}, {"1", Key::Digit1}, {"Escape", Key::Escape}};
    // The match is exact, so "space" is refused like an unknown key. A value that is not a string,
    // such as the number 1 instead of "1", falls through to the same error.
    if (value.is_string()) {
        for (const auto& [name, key] : kKeys) {
            if (value.get<std::string>() == name) {
                return key;
            }
        }
    }
    throw ScriptError{path + "/key", "expected one of N, M, Space, 1, Escape"};
}

// Refuses fields the event type does not use, so a misspelt field is not silently ignored.
void CheckFields(const json& event, const std::string& path, std::initializer_list<const char*> allowed) {
    // The frame and the type are allowed here for every event, so callers list only the fields of
    // their own type.
    for (const auto& item : event.items()) {
        const std::string& name = item.key();
        bool known = name == "frame" || name == "type" ||
                     std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; });
        if (!known) {
            throw ScriptError{path + "/" + name, "unknown field for this event type"};
        }
    }
}

ScriptedInput::Event MakeEvent(std::uint64_t frame, Kind kind, Vec2 position) {
    ScriptedInput::Event event;
    event.frame = frame;
    event.kind = kind;
    event.position = position;
    return event;
}

// A drag is a press at `from`, one move per frame along the straight line, and a release at `to`.
void AddDrag(const json& item, const std::string& path, std::uint64_t frame,
             std::vector<ScriptedInput::Event>& out) {
    CheckFields(item, path, {"from", "to", "frames"});
    Vec2 from = ReadPoint(item, path, "from");
    Vec2 to = ReadPoint(item, path, "to");
    std::uint64_t frames = ReadFrame(item, path, "frames");
    // ReadFrame holds the count only to the limit of a run; this tighter bound of 54000 caps how
    // many events a single drag can add to the list.
    if (frames > kMaxDragFrames) {
        throw ScriptError{path + "/frames",
                          "a drag lasts at most " + std::to_string(kMaxDragFrames) + " frames"};
    }
    out.push_back(MakeEvent(frame, Kind::PointerDown, from));
    for (std::uint64_t i = 1; i <= frames; ++i) {
        // Starts at i = 1 because the press already stands at `from`. From x 270 to x 420 in 120
        // frames each step is 1.25, so i = 60 gives u = 0.5 and x 345, and the last move has u =
        // 1.
        float u = static_cast<float>(i) / static_cast<float>(frames);
        out.push_back(MakeEvent(frame + i, Kind::PointerMove,
                                {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u}));
    }
    // Shares its frame with the last move and is added after it, an order the later sort has to
    // keep. A drag that starts at frame 20 and lasts 120 frames is released on frame 140.
    out.push_back(MakeEvent(frame + frames, Kind::PointerUp, to));
}

// Appends one event to `out`, or a whole run of them for a drag. Events added before a problem is
// found stay in `out`; that does no harm because Parse then drops the whole script.
void AddEvent(const json& item, const std::string& path, std::vector<ScriptedInput::Event>& out) {
    if (!item.is_object()) {
        throw ScriptError{path, "expected an event object"};
    }
    std::uint64_t frame = ReadFrame(item, path, "frame");
    const json& type = Member(item, path, "type");
    // A type that is not a string becomes an empty name, which matches no branch and ends in the
    // error that lists the types.
    std::string name = type.is_string() ? type.get<std::string>() : std::string();
    static const std::pair<const char*, Kind> kPointer[] = {{"pointerDown", Kind::PointerDown},
                                                            {"pointerMove", Kind::PointerMove},
                                                            {"pointerUp", Kind::PointerUp}};
    for (const auto& [pointerName, kind] : kPointer) {
        if (name == pointerName) {
            CheckFields(item, path, {"x", "y"});
            out.push_back(MakeEvent(frame, kind, {ReadNumber(item, path, "x"), ReadNumber(item, path, "y")}));
            return;
        }
    }
    if (name == "drag") {
        AddDrag(item, path, frame, out);
    } else if (name == "key") {
        CheckFields(item, path, {"key"});
        ScriptedInput::Event event = MakeEvent(frame, Kind::Key, {});
        event.key = ReadKey(item, path);
        out.push_back(event);
    } else if (name == "joystick") {
        CheckFields(item, path, {"x", "y"});
        Vec2 axes{ReadNumber(item, path, "x"), ReadNumber(item, path, "y")};
        // Each axis is bounded by itself, so a diagonal of 1, 1 is accepted. The pair then travels
        // in the event's position field, which holds no screen point for this kind.
        if (axes.x < -1 || axes.x > 1 || axes.y < -1 || axes.y > 1) {
            throw ScriptError{path, "joystick x and y must be between -1 and 1"};
        }
        out.push_back(MakeEvent(frame, Kind::Joystick, axes));
    } else if (name == "click") {
        CheckFields(item, path, {"object"});
        const json& object = Member(item, path, "object");
        if (!object.is_string() || object.get<std::string>().empty()) {
            throw ScriptError{path + "/object", "expected the name of an object"};
        }
        ScriptedInput::Event event = MakeEvent(frame, Kind::Click, {});
        event.object = object.get<std::string>();
        out.push_back(event);
    } else {
        throw ScriptError{path + "/type",
                          "expected one of pointerDown, pointerMove, pointerUp, drag, key, joystick, click"};
    }
}

// The name is looked up when the frame is played, not when the script is loaded, so a script may
// name an object that appears only later in the run. The button is called directly, without a
// pointer, so whether it is shown and can be used has to be tested here. A click that cannot be
// made leaves a warning and the run goes on.
void Click(Engine& engine, const std::string& name) {
    SceneObject* object = engine.FindByName(name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) {
        engine.Log().Warn("script: no button named " + name + " to click");
    } else if (!button->IsShown()) {
        engine.Log().Warn("script: button " + name + " is not shown; click ignored");
    } else if (!button->IsInteractable()) {
        engine.Log().Warn("script: button " + name + " is not interactable; click ignored");
    } else {
        button->Click();
    }
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string& error) {
    std::string problem;
    std::optional<std::string> text = ReadTextFile(path, kMaxFileBytes, problem);
    if (!text) {
        // A file that cannot be read is reported at the root pointer, in the same form as a
        // problem inside it.
        error = path + ": /: " + problem;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<ScriptedInput> ScriptedInput::Parse(const std::string& text, const std::string& name,
                                                  std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        // Without such a tag the message is kept whole.
        if (auto tagEnd = what.find("] "); tagEnd != std::string::npos) {
            what.erase(0, tagEnd + 2);
        }
        error = name + ": /: not valid JSON: " + what;
        return std::nullopt;
    }
    ScriptedInput script;
    try {
        // The order of the tests matters: on a changeable value, root["events"] would insert a
        // missing key, and on an array or a number it would throw a library exception that the
        // handler below does not catch.
        if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
            throw ScriptError{"/", "expected an object with an \"events\" array"};
        }
        for (const auto& item : root.items()) {
            if (item.key() != "events") {
                throw ScriptError{"/" + item.key(), "unknown field of a script file"};
            }
        }
        const json& events = root["events"];
        for (std::size_t i = 0; i < events.size(); ++i) {
            AddEvent(events[i], "/events/" + std::to_string(i), script._events);
        }
    } catch (const ScriptError& e) {
        error = name + ": " + e.path + ": " + e.problem;
        return std::nullopt;
    }
    // It has to be stable, since the order within a frame carries meaning: a press and a release
    // written for the same frame must not swap, nor the last move and the release of a drag.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

void ScriptedInput::Press(Engine& engine, Vec2 position) {
    // The interface is asked only at the press. A gesture that starts on a panel and slides off it
    // therefore stays with the screen pointer until its release.
    _pressOnInterface = InterfaceTakesPointerAt(engine, position);
    if (_pressOnInterface) {
        engine.Input().ScreenPointerDown(position);
    } else {
        engine.Input().PointerDown(position);
    }
}

void ScriptedInput::Apply(Engine& engine, std::uint64_t frame) {
    // Finds the first event at or after `frame`. If none falls on this frame, that is a later
    // event or the end, and the loop does nothing. No position is kept between calls, so events of
    // a skipped frame are never caught up.
    auto first = std::lower_bound(_events.begin(), _events.end(), frame,
                                  [](const Event& e, std::uint64_t f) { return e.frame < f; });
    InputState& input = engine.Input();
    for (auto it = first; it != _events.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            case Kind::PointerDown:
                Press(engine, it->position);
                break;
            case Kind::PointerMove:
                // The flag starts out false, so a move with no press before it goes to the game's
                // pointer.
                if (_pressOnInterface) {
                    input.ScreenPointerMove(it->position);
                } else {
                    input.PointerMove(it->position);
                }
                break;
            case Kind::PointerUp:
                if (_pressOnInterface) {
                    input.ScreenPointerUp(it->position);
                } else {
                    input.PointerUp(it->position);
                }
                // Cleared only after the release has been sent, as the release must reach the same
                // pointer as its press. Moves after it go to the game's pointer until another
                // press decides anew.
                _pressOnInterface = false;
                break;
            case Kind::Key:
                input.KeyDown(it->key);
                break;
            case Kind::Joystick:
                input.SetKeyAxes(it->position);
                break;
            case Kind::Click:
                Click(engine, it->object);
                break;
        }
    }
}

}  // namespace th
