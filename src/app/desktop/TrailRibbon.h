#pragma once

#include <deque>
#include <vector>

#include "app/desktop/FrameBatch.h"

namespace th {

// The recent path of one trail: while its width is above zero a cross-section (centre, edge
// direction, width) is recorded every frame; sections fade out over the trail's lifetime.
class TrailRibbon {
public:
    void Advance(float delta, float lifetime, Vec3 centre, Vec3 edgeDirection, float width);
    void AppendTo(std::vector<TrailVertex>& out, Color color, float lifetime) const;
    std::size_t SectionCount() const { return _sections.size(); }

private:
    struct Section {
        Vec3 centre;
        Vec3 halfEdge;
        float age;
    };
    static constexpr std::size_t kMaxSections = 64;
    std::deque<Section> _sections;  // oldest first
};

}  // namespace th
