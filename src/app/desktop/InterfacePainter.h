#pragma once

#include <vector>

struct ImDrawList;
struct ImFont;

namespace th {

class Button;
class DebugLog;
class SpriteLibrary;
struct UiElement;

// Draws laid-out widgets in the game's look: rounded buttons standing on a shadow that sink
// when pressed and grey out while they cannot be pressed, pill-shaped bars, shadowed bold text,
// sprites, the floating joystick while it is held. Each widget is drawn upright in its laid-out
// rectangle and its shapes are then carried through its transform and faded by its alpha, so
// text, rounding and sprites all turn and scale alike.
struct InterfacePainter {
    ImDrawList& list;
    ImFont& font;
    float pixels;           // drawable pixels per engine screen pixel
    const Button* pressed;  // the button held down, if any
    SpriteLibrary& sprites;
    DebugLog& log;  // where a sprite that cannot be shown is reported

    void Paint(const std::vector<UiElement>& elements) const;

private:
    void PaintOne(const UiElement& element) const;
};

}  // namespace th
