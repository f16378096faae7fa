#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavigationSettings.h"
#include "platform/physics/PhysicsWorld.h"

class dtNavMesh;

namespace th {

// The scene file sets these; what Recast cannot build is refused here rather than crashing
// inside it. False, with the reason in `problem`, for settings no mesh can be built with.
bool CheckNavigationSettings(const NavigationSettings& settings, std::string& problem);

// Whether a piece of the scene `width` x `depth` metres across (an obstacle, an agent) fits
// what the navigation covers: the bounds, and no more tiles than a mesh can hold. The tile
// cache carves and the crowd looks for an agent's place tile by tile over all a piece spans,
// so a size far beyond the mesh (a typo) would hold a scene load up for minutes. False, with
// the reason in `problem` ("120 x 2 m across, wider than the navigation bounds (60 x 60 m)"),
// for a piece that does not fit.
bool CheckNavigationFit(float width, float depth, const NavigationSettings& settings, std::string& problem);

// The scene's navigation mesh, cut into tiles whose compressed layers are kept so that box
// obstacles can carve and release them at run time.
class TiledNavMesh {
public:
    TiledNavMesh();
    ~TiledNavMesh();
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    // Builds from the walkable and obstacle shapes. False, with the reason in `problem`, when
    // the settings cannot describe a mesh or there is nothing to walk on.
    bool Build(const std::vector<NavigationShape>& shapes, const NavigationSettings& settings,
               std::string& problem);

    dtNavMesh& Mesh() const;

    // A box turned about the vertical by `yawRadians`; false when the obstacle pool is full.
    // Requests take effect in Settle().
    bool AddBox(Vec3 center, Vec3 halfExtents, float yawRadians, unsigned int& ref);
    void RemoveBox(unsigned int ref);
    // Rebuilds every tile touched by obstacle requests since the last call.
    void Settle();

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace th
