/*
 * Drives ScriptedInput as a run does: a JSON script is parsed once, then each frame's events are
 * applied to the engine before it steps, and the tests read the resulting pointer, keys and
 * clicks. Frames count up from 1, with one PlayFrame call for each. The last test hands bad
 * scripts to the parser and checks the place and the reason in its error text.
 */
#include "app/headless/ScriptedInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "support/TestEngine.h"

namespace th {

namespace {

using ::testing::StartsWith;

// Turns a refused script into an exception carrying the parser's message, which GoogleTest reports
// as a failure of the calling test. Tests can then use the script without checking it; the test of
// bad scripts calls ScriptedInput::Parse itself.
ScriptedInput Parse(const std::string& json) {
    std::string error;
    std::optional<ScriptedInput> script = ScriptedInput::Parse(json, "script.json", error);
    if (!script) {
        throw std::runtime_error(error);
    }
    return *script;
}

// Feeds the script's events for each frame, then steps that frame, as the runners do.
void PlayFrame(TestEngine& game, ScriptedInput& script, std::uint64_t frame) {
    // Applying first lets the step of a frame see that frame's own events. In the other order each
    // result would show up one frame late.
    script.Apply(game.engine, frame);
    game.Step();
}

// What the game's pointer must show after one frame. There is no y, because the test derives it
// from x.
struct PointerFrame {
    bool pressed;
    bool held;
    bool released;
    float x;
};

TEST(ScriptedInputTest, ADragPressesMovesOneStepAFrameAndReleasesAtItsEnd) {
    TestEngine game;
    game.Load(R"({ "objects": [] })");
    ScriptedInput script = Parse(
        R"({ "events": [ { "frame": 2, "type": "drag", "from": [100, 500], "to": [140, 500], "frames": 4 } ] })");

    // The rows are frames 1 to 7. The press comes on frame 2 at x = 100, then each frame adds (140
    // - 100) / 4 = 10, and the release falls on frame 2 + 4 = 6, at 140. Frame 7 shows that the
    // position stays while the release lasts a single frame.
    const PointerFrame expected[] = {
        {false, false, false, 0},   {true, true, false, 100},  {false, true, false, 110},
        {false, true, false, 120},  {false, true, false, 130}, {false, false, true, 140},
        {false, false, false, 140},
    };
    std::uint64_t frame = 1;
    for (const PointerFrame& want : expected) {
        SCOPED_TRACE(frame);
        PlayFrame(game, script, frame++);
        const PointerState& pointer = game.Input().Pointer();
        EXPECT_EQ(pointer.pressed, want.pressed);
        EXPECT_EQ(pointer.held, want.held);
        EXPECT_EQ(pointer.released, want.released);
        EXPECT_FLOAT_EQ(pointer.position.x, want.x);
        // The pointer rests at (0, 0) until the press; from then on the drag is level at y = 500.
        EXPECT_FLOAT_EQ(pointer.position.y, want.x == 0 ? 0 : 500);
    }
}

TEST(ScriptedInputTest, KeysSteeringAndClicksLandOnTheirFrames) {
    TestEngine game;
    // The script clicks a button by its object's name, so this one needs no canvas and no place on
    // the screen.
    game.Load(R"({ "objects": [ { "name": "Start", "components": [ { "type": "Button" } ] } ] })");
    int clicks = 0;
    game.Get<Button>("Start").AddClickListener([&clicks] { ++clicks; });
    // Events are listed out of order on purpose: frames decide, not the file order.
    ScriptedInput script = Parse(R"({ "events": [
        { "frame": 2, "type": "click", "object": "Start" },
        { "frame": 1, "type": "key", "key": "Space" },
        { "frame": 1, "type": "joystick", "x": 1, "y": -0.5 },
        { "frame": 2, "type": "joystick", "x": 0, "y": 0 },
        { "frame": 3, "type": "click", "object": "Nobody" } ] })");

    PlayFrame(game, script, 1);
    EXPECT_TRUE(game.Input().IsKeyDown(Key::Space));
    EXPECT_EQ(game.Input().KeyAxes(), (Vec2{1, -0.5f}));
    EXPECT_EQ(clicks, 0);

    // No event lifts the key: it counts as down for the one frame it names. Steering ends here
    // through the joystick event with both axes at 0.
    PlayFrame(game, script, 2);
    EXPECT_FALSE(game.Input().IsKeyDown(Key::Space));
    EXPECT_FALSE(game.Input().IsSteeringByKeys());
    EXPECT_EQ(clicks, 1);

    // A click on an unknown name is logged and the run goes on, with the count unchanged.
    PlayFrame(game, script, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game.Log().Contains("script: no button named Nobody"));
}

// A drag that starts on a popup's panel is the interface's: the game's pointer (the joystick's)
// never sees it, the screen pointer does; the next drag, off the panel, reaches both.
TEST(ScriptedInputTest, APressOnAPanelNeverReachesTheGamesPointer) {
    TestEngine game;
    game.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "Image", "size": [600, 600], "blocksPointer": true}]}]}]})");
    // The first drag starts on the panel and leaves it, the second starts below and ends on it.
    // Where the press lands decides who gets the whole drag, not where the pointer goes later.
    ScriptedInput script = Parse(R"({ "events": [
        { "frame": 1, "type": "drag", "from": [270, 480], "to": [500, 900], "frames": 2 },
        { "frame": 5, "type": "drag", "from": [270, 900], "to": [270, 480], "frames": 2 } ] })");
    struct Seen {
        bool gameHeld;
        bool screenHeld;
    };
    // Frames 1 to 7: each drag is held for two frames, 1 and 2 then 5 and 6, and let go on the
    // next, 3 and 7.
    const Seen expected[] = {{false, true}, {false, true}, {false, false}, {false, false},
                             {true, true},  {true, true},  {false, false}};
    std::uint64_t frame = 1;
    for (const Seen& want : expected) {
        SCOPED_TRACE(frame);
        PlayFrame(game, script, frame++);
        EXPECT_EQ(game.Input().Pointer().held, want.gameHeld);
        EXPECT_EQ(game.Input().ScreenPointer().held, want.screenHeld);
    }
    // The loop has just played frame 7, so this reads that frame's release, which the game sees
    // although the pointer ended over the panel.
    EXPECT_TRUE(game.Input().Pointer().released) << "the release of the drag that began off the panel";
}

// A script to refuse, and how its error must begin.
struct BadScript {
    const char* json;
    const char* message;
};

TEST(ScriptedInputTest, RefusesABadScriptSayingWhereAndWhy) {
    // Places in the messages are paths with indexes from 0, so /events/1/z is in the second event.
    // The numbers 1e300 and -1e39 are valid doubles but too large for a float, whose limit is
    // about 3.4e38; the frame 1000000000001 is one above the highest allowed.
    const BadScript rows[] = {
        {R"({ "events": [ )", "script.json: /: not valid JSON"},
        {R"({ "steps": [] })", "script.json: /: expected an object with an \"events\" array"},
        {R"({ "events": [ { "frame": 1, "type": "tap" } ] })",
         "script.json: /events/0/type: expected one of pointerDown"},
        {R"({ "events": [ {"frame": 1, "type": "key", "key": "N"}, {"frame": 1, "type": "pointerUp", "x": 1, "y": 2, "z": 3} ] })",
         "script.json: /events/1/z: unknown field for this event type"},
        {R"({ "events": [ { "frame": 1, "type": "joystick", "x": 2, "y": 0 } ] })",
         "script.json: /events/0: joystick x and y must be between -1 and 1"},
        {R"({ "events": [ { "frame": 1, "type": "drag", "from": [0, 0], "to": [1], "frames": 3 } ] })",
         "script.json: /events/0/to: expected [x, y]"},
        {R"({ "events": [ { "frame": 1, "type": "pointerMove", "x": "left", "y": 0 } ] })",
         "script.json: /events/0/x: expected a number"},
        {R"({ "events": [ { "frame": 1, "type": "pointerMove", "x": 1e300, "y": 0 } ] })",
         "script.json: /events/0/x: number out of range: 1e+300"},
        {R"({ "events": [ { "frame": 1, "type": "drag", "from": [0, -1e39], "to": [1, 1], "frames": 3 } ] })",
         "script.json: /events/0/from/1: number out of range: -1e+39"},
        {R"({ "events": [ { "frame": 1000000000001, "type": "key", "key": "N" } ] })",
         "script.json: /events/0/frame: expected a whole number of frames from 1 to 1000000000000"},
        {R"({ "events": [], "evnts": [] })", "script.json: /evnts: unknown field of a script file"},
    };
    for (const BadScript& row : rows) {
        SCOPED_TRACE(row.json);
        // Fresh for each row, so a message left by the row before cannot pass the check.
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(row.json, "script.json", error));
        // Just the beginning is fixed, which leaves the rest of a message, such as the list of
        // event types, free to change.
        EXPECT_THAT(error, StartsWith(row.message));
    }
}

}  // namespace

}  // namespace th
