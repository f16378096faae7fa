#pragma once

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavigationSettings.h"

namespace th {

class NavAgent;
class PhysicsWorld;
class TiledNavMesh;

// DetourCrowd by itself, for the benchmarks to measure the engine against in the same run: a
// mesh built from the same shapes with the same settings, and one crowd agent for each of the
// engine's agents, set up with every steering option on (DetourCrowd used the plain way). It
// follows what the game asks of the engine's agents (destinations, speeds, priorities, agents
// switched off) and lets go of a target within the stopping distance, as the engine does.
class BareCrowd {
public:
    BareCrowd(const PhysicsWorld& physics, const NavigationSettings& settings);
    ~BareCrowd();
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    // Brings the bare agents up to date with `agents` (always the same list, in the same order;
    // agents may join at its end). Not part of the bare crowd's measured time.
    void Follow(const std::vector<NavAgent*>& agents);
    // The crowd update alone: the time to measure.
    void Update(float deltaTime);
    // After Update: targets within the stopping distance are let go of.
    void SettleArrivals();

    Vec3 Position(std::size_t agent) const;
    bool IsPlaced(std::size_t agent) const;

private:
    struct Mirror;
    bool Snap(Vec3 point, dtPolyRef& ref, Vec3& onMesh) const;
    void Place(Mirror& mirror, const NavAgent& agent);

    std::unique_ptr<TiledNavMesh> _mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> _query;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> _crowd;
    dtQueryFilter _filter;
    std::vector<Mirror> _mirrors;
};

}  // namespace th
