#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace th {

// The root of a set of widgets. A screen canvas scales its reference resolution to fit the
// screen (matching the smaller ratio); a world canvas stands at a scene object's position
// (plus an offset), facing the camera, `worldScale` scene units per reference pixel.
//
// Where a world canvas meets the edge of the screen above the banner is its `screenEdge`:
//   "free"           drawn where its point projects, cut off by the edge (bars over characters)
//   "keepInside"     while any of it would be on the screen it is moved in just far enough to
//                    be whole on it (labels a player must read, never shown cut in half); wholly
//                    off the screen, it is left there
//   "pointFromEdge"  drawn only while its point is off the screen or behind the camera: at the
//                    edge, where the line from the screen's centre towards the point leaves it,
//                    and turned so that its top faces the point (an arrow to what is out of view)
class Canvas final : public Component {
public:
    enum class Edge : std::uint8_t { Free, KeepInside, PointFromEdge };

    bool IsWorldSpace() const { return _mode == Mode::World; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    int SortOrder() const { return _sortOrder; }
    SceneObject* Follow() const { return _follow.Get(); }
    Vec3 WorldOffset() const { return _worldOffset; }
    float WorldScale() const { return _worldScale; }
    Edge ScreenEdge() const { return _edge; }
    // Screen pixels per reference pixel for a screen canvas on the engine's screen (the part of
    // it above the ad banner).
    float ScaleFactor() const;
    // The canvas's rectangle in reference pixels: (0,0) .. reference resolution, widened on
    // the long side so it fills the screen above the banner.
    Rect ReferenceRect() const;
    // The world point the canvas stands at (world canvases).
    Vec3 WorldPosition() const;

    void Describe(Fields& f) override;
    // Listed in the world's index, so the interface can be found without a scan of the scene.
    void OnCreate() override;
    void OnRemove() override;

private:
    enum class Mode : std::uint8_t { Screen, World };

    Mode _mode = Mode::Screen;
    Edge _edge = Edge::Free;
    Vec2 _referenceResolution{1080, 1920};
    int _sortOrder = 0;
    Ref<SceneObject> _follow;
    Vec3 _worldOffset;
    float _worldScale = 0.01f;
};

// A screen canvas image as large as the canvas's whole reference resolution is a backdrop (the
// fade, a dimming panel): it is stretched over the entire screen, whatever the screen's aspect,
// where laid out as is it would leave the widened sides of a taller or wider screen uncovered.
bool IsBackdrop(Vec2 size, Vec2 referenceResolution);

}  // namespace th
