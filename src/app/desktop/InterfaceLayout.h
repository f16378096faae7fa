#pragma once

#include <vector>

#include "app/desktop/ScreenTransform.h"
#include "platform/ui/Widget.h"

namespace th {

class Engine;
struct CameraView;

enum class UiElementKind { Image, Slider, Button, Text, Joystick };

// One widget to draw this frame, in draw order (later ones on top). The widget stays valid
// until the engine's next frame, when removals take effect.
struct UiElement {
    UiElementKind kind;
    Widget* widget;
    Rect rect;    // engine screen pixels, upright as laid out
    float scale;  // engine screen pixels per reference pixel of its canvas
    // From the laid-out rectangle to where it is drawn: its own and its parents' scale and
    // rotation (the joystick, drawn where the pointer is, ignores it).
    ScreenTransform transform;
    float alpha;  // the fade of the panels it sits in, above 0
};

// The widgets of every active canvas on the engine's screen: world canvases first, farthest
// first, projected through the camera; then screen canvases by sort order (ties in creation
// order). Within a canvas, parents come before their children, siblings in order. Widgets
// faded out to alpha 0 (with everything below them) are left out: not drawn, not pressable.
std::vector<UiElement> LayOutInterface(Engine& engine, const CameraView& camera);

}  // namespace th
