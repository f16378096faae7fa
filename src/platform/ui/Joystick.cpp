#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/ui/Canvas.h"

namespace th {
namespace {

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2 ClampLength(Vec2 v, float maxLength) {
    const float length = Length(v);
    if (length <= maxLength || length <= 0) {
        return v;
    }
    const float s = maxLength / length;
    return {v.x * s, v.y * s};
}

Vec2 Centre(Rect r) {
    return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
}

}  // namespace

float Joystick::Horizontal() const {
    Refresh();
    return _output.x;
}

float Joystick::Vertical() const {
    Refresh();
    return _output.y;
}

bool Joystick::IsHeld() const {
    Refresh();
    return _held;
}

Vec2 Joystick::BaseScreenPosition() const {
    Refresh();
    return _base;
}

Vec2 Joystick::HandleScreenPosition() const {
    Refresh();
    return _handle;
}

float Joystick::RadiusPixels() const {
    const Canvas* canvas = OwningCanvas();
    return _radius * (canvas ? canvas->ScaleFactor() : 1.0f);
}

void Joystick::Describe(Fields& f) {
    Widget::Describe(f);
    f("radius", _radius);
    f("deadZone", _deadZone);
}

// Screen y grows downwards, the vertical output upwards. A drag continues only from the frame
// before; a pointer found held without a press after a gap (nobody read the joystick, or it was
// hidden, or the keys steered) starts the drag where it is now, so the hero never lurches
// towards a stale base.
void Joystick::Refresh() const {
    const std::uint64_t frame = Time().FrameCount();
    if (frame == _refreshedFrame) {
        return;
    }
    const bool dragging = _held && !_steeredByKeys && frame == _refreshedFrame + 1;
    _refreshedFrame = frame;
    const InputState& input = Input();
    const float radius = RadiusPixels();
    const bool shown = Object().IsActiveInHierarchy() && radius > 0;

    Vec2 drag;  // handle minus base, screen pixels, within the radius
    _steeredByKeys = shown && input.IsSteeringByKeys();
    if (_steeredByKeys) {
        const Vec2 axes = ClampLength(input.KeyAxes(), 1);
        _base = Centre(ScreenRect());
        drag = {axes.x * radius, -axes.y * radius};
        _held = true;
    } else if (shown && input.Pointer().held) {
        const Vec2 pointer = input.PointerPosition();
        if (input.IsPointerPressed() || !dragging) {
            _base = pointer;
        }
        drag = ClampLength({pointer.x - _base.x, pointer.y - _base.y}, radius);
        _held = true;
    } else {
        _held = false;
    }
    _handle = {_base.x + drag.x, _base.y + drag.y};

    const Vec2 output = _held ? Vec2{drag.x / radius, -drag.y / radius} : Vec2{};
    const float deadZone = Clamp01(_deadZone);
    _output = Length(output) < deadZone ? Vec2{} : output;
}

}  // namespace th
