#pragma once

#include <string>
#include <string_view>

namespace th {

class ButtonPresser;
class Engine;

// What the page tells a test, or a person debugging it, through window.timberhold.dumpState():
// the state line that --dump-state prints, with `buttonRects` added, {name: [x, y, w, h]} of the
// buttons a player could press now, in the page's CSS pixels (the interface lays out in drawable
// pixels, `pixelRatio` of them to a CSS pixel).
std::string PageStateLine(Engine& engine, const ButtonPresser& buttons, float pixelRatio);

// Clicks the named button as a tap on it would, when a player could press it now (see
// ButtonPresser::PressableBoxes); false when not.
bool PressButtonNamed(const ButtonPresser& buttons, std::string_view name);

}  // namespace th
