#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavigationSettings.h"

namespace th {

class World;
class NavAgent;
class NavObstacle;

// The navigation mesh of the scene (tiled, so obstacles can carve it at run time) and the
// crowd that steers the agents over it.
class NavigationWorld {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void Configure(const NavigationSettings& settings);
    const NavigationSettings& Settings() const;
    // Builds the mesh from the physics world's walkable and obstacle colliders; called when a
    // scene has loaded. Agents and obstacles registered before are placed on it. A scene with
    // neither ground nor agents gets no mesh; settings or ground the mesh cannot be built from
    // give one warning in the log, and the agents then stand still.
    void Build();
    bool IsBuilt() const;
    // The agent radius the crowd was set up with (its neighbour grid's cells are three times
    // it); 0 while there is no mesh.
    float CrowdRadius() const;

    // Frame step 6: obstacles carve, the crowd moves the agents by the frame time.
    void Step(float deltaTime);

    // The nearest point on the mesh within a small search box; false when there is none.
    bool FindNearestPoint(Vec3 point, Vec3& onMesh) const;
    // The shortest path over the mesh as its corners, from the start and end snapped onto the
    // mesh; false (and no corners) when there is none.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;
    // Length of the shortest path over the mesh, or a negative number when there is none.
    float PathLength(Vec3 from, Vec3 to) const;

    // Registration, by the agents and obstacles themselves.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void DestinationChanged(NavAgent& agent);
    void ParametersChanged(NavAgent& agent);  // speed or priority
    void EnabledChanged(NavAgent& agent);
    Vec3 Velocity(const NavAgent& agent) const;
    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace th
