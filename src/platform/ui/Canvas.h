#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Widget.h"

namespace th {

// The root of a set of widgets. A screen canvas scales its reference resolution to fit the
// screen (matching the smaller ratio); a world canvas stands at a scene object's position
// (plus an offset), facing the camera, `worldScale` scene units per reference pixel.
class Canvas final : public Component {
public:
    bool IsWorldSpace() const { return _worldSpace; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    int SortOrder() const { return _sortOrder; }
    SceneObject* Follow() const { return _follow.Get(); }
    Vec3 WorldOffset() const { return _worldOffset; }
    float WorldScale() const { return _worldScale; }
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
    std::string _mode = "screen";  // "screen" or "world"
    bool _worldSpace = false;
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
