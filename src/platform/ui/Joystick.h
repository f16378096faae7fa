#pragma once

#include <cstdint>

#include "platform/ui/Widget.h"

namespace th {

// A floating joystick: its base appears wherever on the screen the pointer goes down (the
// player steers from anywhere); dragging the handle gives horizontal (right +) and vertical
// (up +) outputs in -1..1 over `radius` reference pixels, with a small dead zone; both return
// to 0 on release. Keyboard steering, when the front end feeds it, overrides the pointer and
// is drawn at the centre of the widget's own rectangle. The outputs are brought up to date the
// first time they are read in a frame, so readers see this frame's input whatever their order.
class Joystick final : public Widget {
public:
    float Horizontal() const;
    float Vertical() const;
    bool IsHeld() const;
    // Where the base and handle are drawn, in screen pixels (while held).
    Vec2 BaseScreenPosition() const;
    Vec2 HandleScreenPosition() const;
    float RadiusPixels() const;

    void Describe(Fields& f) override;
    // Follows the pointer even in frames nobody reads the outputs, so a press is never missed.
    void OnFrame() override { Refresh(); }

private:
    void Refresh() const;
    float _radius = 150;     // reference pixels
    float _deadZone = 0.1f;  // fraction of the radius
    mutable std::uint64_t _refreshedFrame = 0;
    mutable bool _held = false;
    mutable bool _steeredByKeys = false;
    mutable Vec2 _base;
    mutable Vec2 _handle;
    mutable Vec2 _output;
};

}  // namespace th
