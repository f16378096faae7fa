#pragma once

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/CrowdSteering.h"
#include "platform/navigation/NavigationSettings.h"

namespace th {

class NavAgent;
class NavigationWorld;
class PhysicsWorld;
class TiledNavMesh;

// DetourCrowd by itself, for the benchmarks to measure the engine's navigation against in the
// same run, doing the same work: a mesh built from the same shapes with the same settings, a
// crowd set up as the engine sets up its own (the same capacity and neighbour grid), and one
// crowd agent for each of the engine's agents, steered with the engine's settings: each agent's
// avoidance, neighbour range and corridor shortcuts chosen after every update from what it needs,
// a destination moved a little followed along the planned corridor, new paths planned a number
// per update. What it leaves out is the engine's own part: components, transforms, registration.
//
// It follows what the game asks of the engine's agents (destinations, speeds, priorities, agents
// switched off) outside the measured time, and lets go of a target within the stopping distance
// inside it, as the engine does.
class BareCrowd {
public:
    BareCrowd(const PhysicsWorld& physics, const NavigationWorld& navigation);
    ~BareCrowd();
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    // Brings the bare agents up to date with `agents` (always the same list, in the same order;
    // agents may join at its end). Not part of the bare crowd's measured time.
    void Follow(const std::vector<NavAgent*>& agents);
    // The time to measure: the paths waiting planned, the crowd update, arrivals let go of and
    // each agent set up for the steering it needs next.
    void Update(float deltaTime);

    Vec3 Position(std::size_t agent) const;
    bool IsPlaced(std::size_t agent) const;

private:
    struct Mirror;
    bool Snap(Vec3 point, dtPolyRef& ref, Vec3& onMesh) const;
    void Place(Mirror& mirror, const NavAgent& agent);
    void Request(Mirror& mirror);
    bool FollowTarget(const Mirror& mirror, dtPolyRef ref, Vec3 onMesh);
    void SetSteering(Mirror& mirror, SteeringNeed need);

    std::unique_ptr<TiledNavMesh> _mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> _query;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> _crowd;
    dtQueryFilter _filter;
    std::vector<Mirror> _mirrors;
    std::vector<std::size_t> _plansWaiting;
    float _largestRadius = 0;
};

}  // namespace th
