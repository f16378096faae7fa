/*
 * Relates a canvas's layout units to the screen or the world, and keeps the canvas in the world's
 * index from OnCreate to OnRemove. A screen canvas scales its reference resolution to fit, while a
 * world canvas uses it unscaled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/ComponentIndex.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/World.h"

namespace th {
namespace {

constexpr Vec2 kDefaultReferenceResolution{1080, 1920};

}  // namespace

float Canvas::ScaleFactor() const {
    if (IsWorldSpace()) {
        return 1;
    }
    const ScreenInfo& screen = World().Screen();
    // The smaller ratio makes the whole reference area fit. With 1080x1920 on a 1440x1920
    // interface the ratios are 1.33 and 1, so the scale is 1 and ReferenceRect widens to
    // 1440x1920.
    const float scale =
        std::min(screen.width / _referenceResolution.x, screen.InterfaceHeight() / _referenceResolution.y);
    // A minimised window reports no size; keep the layout finite rather than divide by zero.
    return scale > 0 ? scale : 1;
}

Rect Canvas::ReferenceRect() const {
    if (IsWorldSpace()) {
        return {{0, 0}, _referenceResolution};
    }
    const ScreenInfo& screen = World().Screen();
    const float scale = ScaleFactor();
    return {{0, 0},
            {std::max(screen.width / scale, _referenceResolution.x),
             std::max(screen.InterfaceHeight() / scale, _referenceResolution.y)}};
}

Vec3 Canvas::WorldPosition() const {
    const SceneObject* anchor = _follow ? _follow.Get() : &Object();
    return anchor->Transform().Position() + _worldOffset;
}

void Canvas::Describe(Fields& f) {
    // Both choices in their enums' order.
    f.Choice("mode", _mode, {"screen", "world"});
    f("referenceResolution", _referenceResolution);
    f("sortOrder", _sortOrder);
    f("follow", _follow);
    f("worldOffset", _worldOffset);
    f("worldScale", _worldScale);
    f.Choice("screenEdge", _edge, {"free", "keepInside", "pointFromEdge"});
}

bool IsBackdrop(Vec2 size, Vec2 referenceResolution) {
    return size.x >= referenceResolution.x && size.y >= referenceResolution.y;
}

void Canvas::OnRemove() {
    World().Index().Remove(*this);
}

void Canvas::OnCreate() {
    World().Index().Add(*this);
    // Written as a negated test so that NaN is replaced too. ScaleFactor divides by both numbers.
    if (!(_referenceResolution.x > 0 && _referenceResolution.y > 0)) {
        Log().Warn("Canvas on " + Object().Name() +
                   ": referenceResolution must be positive; using 1080x1920");
        _referenceResolution = kDefaultReferenceResolution;
    }
}

}  // namespace th
