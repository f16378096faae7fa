#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace th {

class Canvas;

struct Rect {
    Vec2 min;  // top left
    Vec2 max;  // bottom right
    Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// An interface element laid out in its canvas's reference pixels: the anchor is a point of the
// parent rectangle (0,0 top left .. 1,1 bottom right), the pivot the point of the element put
// there, then moved by the offset (x right, y down). Nested widgets lay out in their parent
// widget's rectangle.
//
// With "placement": "screenPixels" the pivot stands instead at the (x, y) of the object's world
// position, read as screen pixels with the origin at the bottom left corner, x to the right and
// y up (where a pointer at window pixel (px, py) is at (px, screen height - py)); anchor and
// offset are not used, the size stays in reference pixels. Meant for screen canvases: the
// promotional hand follows the pointer so. A layout-placed widget ignores its position.
//
// Every widget is drawn with its object's local scale (x and y) and its rotation about z
// (positive turns it anticlockwise on the screen), both about its pivot point, and its children
// turn and scale with it; the layout rectangles stay as laid out. A child object without a
// widget turns and scales its own children about the centre of the rectangle they lay out in.
// The canvas's own object is not turned or scaled, and a widget placed in screen pixels takes
// its own scale and rotation only. A PoseTransition on the widget's object or above it fades
// it with its alpha; at alpha 0 it is hidden.
class Widget : public Component {
public:
    Vec2 Anchor() const { return _anchor; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 Size() const { return _size; }
    Vec2 Offset() const { return _offset; }
    void SetSize(Vec2 size) { _size = size; }
    void SetOffset(Vec2 offset) { _offset = offset; }

    // The canvas this widget is drawn on: the nearest Canvas up the hierarchy.
    Canvas* OwningCanvas() const;
    // The rectangle in reference pixels of the canvas.
    Rect LayoutRect() const;
    // The rectangle in screen pixels (screen-space canvases; world-space ones project it).
    Rect ScreenRect() const;
    bool IsPlacedInScreenPixels() const { return _placement == Placement::ScreenPixels; }
    // Drawn and pressable: its object active in the hierarchy and not faded out to alpha 0 by a
    // PoseTransition on it or above it.
    bool IsShown() const;

    void Describe(Fields& f) override;

private:
    enum class Placement : std::uint8_t { Layout, ScreenPixels };

    Vec2 PivotFromLayout() const;
    Vec2 PivotFromScreenPixels() const;

    Placement _placement = Placement::Layout;
    Vec2 _anchor{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _size{100, 100};
    Vec2 _offset;
};

}  // namespace th
