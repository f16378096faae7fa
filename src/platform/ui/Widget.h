#pragma once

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

    void Describe(Fields& f) override;

private:
    Vec2 _anchor{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _size{100, 100};
    Vec2 _offset;
};

}  // namespace th
