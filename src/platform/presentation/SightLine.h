#pragma once

#include "platform/core/Component.h"

namespace th {

// Keeps its object in the player's sight: whatever mesh stands between the main camera and it
// (a roof, a wall, a tree) is drawn see-through while it does, fading out and back in. The
// sight runs from the camera to points up the object's height, so a wall that hides only the
// head counts too. Characters are never faded. Scene settings:
//   height    how tall the object stands, in units (default 1.8)
//   alpha     how opaque what stands in the way is drawn, 0..1 (default 0.3)
//   fadeTime  seconds of game time a fade takes (default 0.25)
class SightLine final : public Component {
public:
    float Height() const { return _height; }
    float Alpha() const { return _alpha; }
    float FadeTime() const { return _fadeTime; }

    void Describe(Fields& f) override;
    void OnCreate() override;

private:
    float _height = 1.8f;
    float _alpha = 0.3f;
    float _fadeTime = 0.25f;
};

}  // namespace th
