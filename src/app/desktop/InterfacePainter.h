#pragma once

#include <vector>

#include "app/desktop/InterfaceLayout.h"

struct ImDrawList;
struct ImFont;

namespace th {

class Button;
class DebugLog;
class SpriteLibrary;

// What the painter drew of one widget: the bounds of its shapes as drawn (turned and scaled),
// in engine screen pixels, and the lines its text or label was broken into (0 for the rest).
struct DrawnWidget {
    UiElementKind kind;
    const Widget* widget;
    Rect bounds;
    int lines;
};

// Draws laid-out widgets in the game's look: rounded buttons standing on a shadow that sink
// when pressed and grey out while they cannot be pressed, pill-shaped bars, shadowed bold text,
// sprites, the floating joystick while it is held. Each widget is drawn upright in its laid-out
// rectangle and its shapes are then carried through its transform and faded by its alpha, so
// text, rounding and sprites all turn and scale alike. Text breaks into lines between words,
// never inside one: a word wider than its box (a count grown long) shrinks the whole text
// until it fits.
struct InterfacePainter {
    ImDrawList& list;
    ImFont& font;
    float pixels;           // drawable pixels per engine screen pixel
    const Button* pressed;  // the button held down, if any
    SpriteLibrary& sprites;
    DebugLog& log;  // where a sprite that cannot be shown is reported

    // Appends to `drawn` every widget that put shapes on the list, in draw order.
    void Paint(const std::vector<UiElement>& elements, std::vector<DrawnWidget>& drawn) const;

private:
    // The lines of text drawn.
    int PaintOne(const UiElement& element) const;
};

}  // namespace th
