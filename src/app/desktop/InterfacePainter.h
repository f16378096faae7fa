#pragma once

#include <vector>

struct ImDrawList;
struct ImFont;

namespace th {

class Button;
struct UiElement;

// Draws laid-out widgets in the game's look: rounded buttons standing on a shadow that sink
// when pressed and grey out while they cannot be pressed, pill-shaped bars, shadowed bold text,
// the floating joystick while it is held.
struct InterfacePainter {
    ImDrawList& list;
    ImFont& font;
    float pixels;           // drawable pixels per engine screen pixel
    const Button* pressed;  // the button held down, if any

    void Paint(const std::vector<UiElement>& elements) const;
};

}  // namespace th
