#pragma once

#include "platform/core/Component.h"

namespace th {

// A box that carves the navigation mesh while its object is active in the hierarchy, where the
// object stood when it became active (gates and doors, not movers). The carve keeps agents one
// agent radius clear of the box, as walls do.
class NavObstacle final : public Component {
public:
    Vec3 Center() const { return _center; }
    Vec3 Size() const { return _size; }
    bool IsCarving() const { return _carving; }

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class NavigationWorld;
    Vec3 _center;
    Vec3 _size{1, 1, 1};
    bool _carving = false;
    unsigned int _obstacleRef = 0;  // the tile cache's handle while carving
};

}  // namespace th
