/*
 * Runs a Detour crowd on its own navigation mesh, copying the errands of the engine's agents.
 * Follow compares each agent with what its mirror last recorded and passes on only the
 * differences; Update then moves the crowd, and SettleArrivals reads the new positions to drop
 * reached targets. Mirrors are matched to agents by position in the list, so that order ties the
 * calls together.
 */
#include "BareCrowd.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/navigation/AvoidancePriority.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

namespace {

// Half extents of the search box: this one reaches 2 units sideways and 4 up or down from the
// point.
constexpr float kNearSearch[3] = {2, 4, 2};
constexpr float kWideSearch[3] = {12, 8, 12};

dtCrowdAgentParams PlainParams(const NavAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = agent.Radius();
    params.height = agent.Height();
    params.maxAcceleration = agent.Acceleration();
    params.maxSpeed = agent.MaxSpeed();
    // Both ranges scale with the radius: 0.5 gives a query range of 6 and an optimization range of
    // 15.
    params.collisionQueryRange = agent.Radius() * 12;
    params.pathOptimizationRange = agent.Radius() * 30;
    params.separationWeight = PrioritySeparationWeight(agent.AvoidancePriority());
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = AvoidanceConfiguration(agent.AvoidancePriority(), SamplingQuality::Fine);
    return params;
}

}  // namespace

struct BareCrowd::Mirror {
    // Slot in the Detour crowd; -1 means there is no crowd agent behind this mirror.
    int index = -1;
    bool seen = false;
    float speed = 0;
    int priority = 0;
    Vec3 destination;
    float stoppingDistance = 0;
};

BareCrowd::BareCrowd(const PhysicsWorld& physics, const NavigationSettings& settings)
    : _mesh(std::make_unique<TiledNavMesh>()),
      _query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery),
      _crowd(dtAllocCrowd(), dtFreeCrowd) {
    std::vector<NavigationShape> shapes;
    physics.CollectNavigationShapes(shapes);
    std::string problem;
    // The mesh has to be built first, since the query and the crowd are both initialized on it; a
    // failed build short-circuits the rest.
    if (!_mesh->Build(shapes, settings, problem) || dtStatusFailed(_query->init(&_mesh->Mesh(), 2048)) ||
        !_crowd->init(settings.maxAgents, settings.agentRadius, &_mesh->Mesh())) {
        throw std::runtime_error("the bare crowd could not be set up: " + problem);
    }
    ConfigurePriorityBands(*_crowd);
}

BareCrowd::~BareCrowd() {
    _crowd.reset();  // before the mesh it points into
    _query.reset();
}

// Tries the small box before the wide one, so a close polygon is found cheaply. Detour can report
// success with a zero ref when the box holds no polygon, hence the second test.
bool BareCrowd::Snap(Vec3 point, dtPolyRef& ref, Vec3& onMesh) const {
    for (const float* extents : {kNearSearch, kWideSearch}) {
        if (dtStatusSucceed(_query->findNearestPoly(&point.x, extents, &_filter, &ref, &onMesh.x)) && ref) {
            return true;
        }
    }
    return false;
}

// If no mesh is in reach, or the crowd is full and addAgent returns -1, the index stays negative
// and Follow passes the agent over.
void BareCrowd::Place(Mirror& mirror, const NavAgent& agent) {
    dtPolyRef ref = 0;
    Vec3 start;
    if (!Snap(agent.Object().Transform().Position(), ref, start)) {
        return;
    }
    const dtCrowdAgentParams params = PlainParams(agent);
    mirror.index = _crowd->addAgent(&start.x, &params);
    mirror.speed = agent.MaxSpeed();
    mirror.priority = agent.AvoidancePriority();
    mirror.destination = start;  // holding there until Follow finds the engine's agent going elsewhere
    mirror.stoppingDistance = agent.StoppingDistance();
}

void BareCrowd::Follow(const std::vector<NavAgent*>& agents) {
    _mirrors.resize(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const NavAgent& agent = *agents[i];
        Mirror& mirror = _mirrors[i];
        if (!mirror.seen) {
            // Set before the outcome is known, so each agent gets a single placement attempt.
            mirror.seen = true;
            Place(mirror, agent);
        }
        if (!agent.IsAgentEnabled() || mirror.index < 0) {
            if (mirror.index >= 0) {
                _crowd->removeAgent(mirror.index);
                mirror.index = -1;
            }
            continue;
        }
        if (agent.MaxSpeed() != mirror.speed || agent.AvoidancePriority() != mirror.priority) {
            mirror.speed = agent.MaxSpeed();
            mirror.priority = agent.AvoidancePriority();
            const dtCrowdAgentParams params = PlainParams(agent);
            _crowd->updateAgentParameters(mirror.index, &params);
        }
        if (agent.Destination() != mirror.destination) {
            // Recorded unsnapped and before the search, so an unreachable point is not searched
            // for again every frame, and a target let go on arrival is not requested anew until
            // the destination changes.
            mirror.destination = agent.Destination();
            dtPolyRef ref = 0;
            Vec3 onMesh;
            if (Snap(mirror.destination, ref, onMesh)) {
                _crowd->requestMoveTarget(mirror.index, ref, &onMesh.x);
            }
        }
    }
}

void BareCrowd::Update(float deltaTime) {
    _crowd->update(deltaTime, nullptr);
}

void BareCrowd::SettleArrivals() {
    for (const Mirror& mirror : _mirrors) {
        if (mirror.index < 0) {
            continue;
        }
        const dtCrowdAgent* state = _crowd->getAgent(mirror.index);
        const float dx = state->npos[0] - mirror.destination.x, dz = state->npos[2] - mirror.destination.z;
        // Height is ignored: offsets of 0.3 and 0.4 make a distance of 0.5. Once reset, the target
        // is no longer valid, so later calls skip the agent.
        if (state->targetState == DT_CROWDAGENT_TARGET_VALID &&
            std::sqrt(dx * dx + dz * dz) <= mirror.stoppingDistance) {
            _crowd->resetMoveTarget(mirror.index);
        }
    }
}

// Call only when IsPlaced holds for this agent, as the index is used unchecked.
Vec3 BareCrowd::Position(std::size_t agent) const {
    const float* p = _crowd->getAgent(_mirrors[agent].index)->npos;
    return {p[0], p[1], p[2]};
}

bool BareCrowd::IsPlaced(std::size_t agent) const {
    return agent < _mirrors.size() && _mirrors[agent].index >= 0;
}

}  // namespace th
