#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class Canvas;
class Text;

// The wood still to be carried into a building, over it in the world, while it is unbuilt or
// destroyed and no fight is on. The canvas is switched on and off only when that changes; it is
// drawn through the main camera, facing it, so it needs no camera of its own. When the hero
// walks into the plot holding no wood, the label nudges itself: it shakes from side to side
// and its number flushes red for a moment.
class TargetBuildResCountViewer final : public Component {
public:
    void Describe(Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void ViewResCount();
    void HideResCount();
    void Nudge();

    Ref<Canvas> _canvas;
    Ref<Building> _building;
    Ref<Text> _text;
    int _woodWantedSeen = 0;
    float _nudgeLeft = 0;
    Vec3 _canvasRest;
    Color _textColor;
};

}  // namespace th
