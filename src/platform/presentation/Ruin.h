#pragma once

#include "platform/core/Component.h"

namespace th {

// Draws the meshes below its object as the ruin of what stood there while it is ruined: every
// piece sunk towards the object's ground, tipped over a little and charred. The collapse comes
// down over `collapseTime` seconds of game time when the object falls, and is gone at once when
// it is raised again. The nearest Ruin above a mesh decides its look, so a building standing
// inside another (a gate in the fort's wall) keeps its own. Characters are never ruined.
// Scene settings:
//   height        the share of each piece's height above the ground that is left, 0..1 (default 0.3)
//   collapseTime  seconds the collapse takes; 0 falls at once (default 0.8)
class Ruin final : public Component {
public:
    bool IsRuined() const { return _ruined; }
    void SetRuined(bool ruined);
    // 0 standing .. 1 fallen, eased.
    float Collapse() const;
    float Height() const { return _height; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    float _height = 0.3f;
    float _collapseTime = 0.8f;
    bool _ruined = false;
    float _progress = 0;  // linear in time
};

}  // namespace th
