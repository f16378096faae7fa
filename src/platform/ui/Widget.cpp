#include "platform/ui/Widget.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/World.h"
#include "platform/presentation/PoseTransition.h"
#include "platform/ui/Canvas.h"

namespace th {
namespace {

// The rectangle a widget is placed in: its own canvas when it sits on the canvas object, else
// the nearest widget or canvas up the hierarchy. With no canvas at all it is the screen.
Rect ParentRect(const Widget& widget) {
    if (const Canvas* canvas = widget.Object().GetComponent<Canvas>()) {
        return canvas->ReferenceRect();
    }
    // Objects with neither a canvas nor a widget are passed over and do not affect the layout.
    for (const th::Transform* up = widget.Transform().Parent(); up; up = up->Parent()) {
        if (const Canvas* canvas = up->Object().GetComponent<Canvas>()) {
            return canvas->ReferenceRect();
        }
        if (const Widget* parent = up->Object().GetComponent<Widget>()) {
            return parent->LayoutRect();
        }
    }
    const ScreenInfo& screen = widget.World().Screen();
    return {{0, 0}, {screen.width, screen.InterfaceHeight()}};
}

}  // namespace

Canvas* Widget::OwningCanvas() const {
    for (const th::Transform* at = &Transform(); at; at = at->Parent()) {
        if (Canvas* canvas = at->Object().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

Rect Widget::LayoutRect() const {
    const Vec2 pivotPoint = IsPlacedInScreenPixels() ? PivotFromScreenPixels() : PivotFromLayout();
    const Vec2 min{pivotPoint.x - _pivot.x * _size.x, pivotPoint.y - _pivot.y * _size.y};
    return {min, {min.x + _size.x, min.y + _size.y}};
}

Vec2 Widget::PivotFromLayout() const {
    const Rect parent = ParentRect(*this);
    const Vec2 parentSize = parent.Size();
    return {parent.min.x + _anchor.x * parentSize.x + _offset.x,
            parent.min.y + _anchor.y * parentSize.y + _offset.y};
}

// Screen pixels up from the bottom edge become reference pixels down from the top.
Vec2 Widget::PivotFromScreenPixels() const {
    const Canvas* canvas = OwningCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Vec3 at = Transform().Position();
    // Dividing by the scale cancels the multiplication in ScreenRect. On a screen 960 high at
    // scale 0.5, position (270, 700) becomes (540, 520).
    return {at.x / scale, (World().Screen().height - at.y) / scale};
}

bool Widget::IsShown() const {
    if (!Object().IsActiveInHierarchy()) {
        return false;
    }
    for (const th::Transform* at = &Transform(); at; at = at->Parent()) {
        const PoseTransition* transition = at->Object().GetComponent<PoseTransition>();
        if (transition && transition->Alpha() <= 0) {
            return false;
        }
    }
    return true;
}

Rect Widget::ScreenRect() const {
    const Canvas* canvas = OwningCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Rect layout = LayoutRect();
    return {{layout.min.x * scale, layout.min.y * scale}, {layout.max.x * scale, layout.max.y * scale}};
}

void Widget::Describe(Fields& f) {
    f.Choice("placement", _placement, {"layout", "screenPixels"});  // in the enum's order
    f("anchor", _anchor);
    f("pivot", _pivot);
    f("size", _size);
    f("offset", _offset);
}

}  // namespace th
