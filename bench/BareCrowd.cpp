/*
 * Runs a Detour crowd of its own beside the engine's, with a mirror for each engine agent. Follow
 * carries changes on the engine's agents into the mirrors, and either shifts a target along the
 * existing corridor or queues the mirror for a new path. Update plans from that queue, advances
 * the crowd, drops reached targets and adjusts steering, so Follow belongs before Update in a
 * frame. An agent's place in Follow's list identifies it in the mirrors, in the queue and in
 * Position. Mirrors keep pointers to the engine's agents, which must stay alive while Update runs.
 */
#include "BareCrowd.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/navigation/AvoidancePriority.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

namespace {

// Half extents, as findNearestPoly takes them: the near box reaches 2 to each side and 4 up and
// down.
constexpr float kNearSearch[3] = {2, 4, 2};
constexpr float kWideSearch[3] = {12, 8, 12};
// As the engine: a destination moved no further than this is followed along the corridor, and
// at most this many new paths are planned per update.
constexpr float kFollowDistance = 1;
constexpr int kPlansPerUpdate = 128;

float FlatDistance(const float* a, Vec3 b) {
    const float dx = a[0] - b.x, dz = a[2] - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// `index` is the agent's slot in the Detour crowd, -1 while it has none. `seen` is set at the
// first Follow whether or not a place on the mesh was found, so placing is tried once per agent.
struct BareCrowd::Mirror {
    const NavAgent* agent = nullptr;
    int index = -1;
    bool seen = false;
    bool waiting = false;  // in the queue of paths to plan
    float speed = 0;
    int priority = 0;
    Vec3 requested;    // the engine agent's destination last followed
    Vec3 destination;  // that point on the mesh
    SteeringNeed steering;
};

BareCrowd::BareCrowd(const PhysicsWorld& physics, const NavigationWorld& navigation)
    : _mesh(std::make_unique<TiledNavMesh>()),
      _query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery),
      _crowd(dtAllocCrowd(), dtFreeCrowd) {
    std::vector<NavigationShape> shapes;
    physics.CollectNavigationShapes(shapes);
    std::string problem;
    const NavigationSettings& settings = navigation.Settings();
    // The checks run in order and stop at the first failure, so the query and the crowd are only
    // initialised on a mesh that was built. 2048 is the most search nodes the query may use.
    if (!_mesh->Build(shapes, settings, problem) || dtStatusFailed(_query->init(&_mesh->Mesh(), 2048)) ||
        !_crowd->init(settings.maxAgents, navigation.CrowdRadius(), &_mesh->Mesh())) {
        throw std::runtime_error("the bare crowd could not be set up: " + problem);
    }
    ConfigurePriorityBands(*_crowd);
}

// Defined here because the header only declares Mirror and TiledNavMesh, and destroying their
// owners needs the full types.
BareCrowd::~BareCrowd() {
    _crowd.reset();  // before the mesh it points into
    _query.reset();
}

// Tries the wide box only if the near one finds nothing. Detour can report success with no polygon
// in the box, leaving `ref` at 0, hence the second test. The results are meant for use only when
// this returns true.
bool BareCrowd::Snap(Vec3 point, dtPolyRef& ref, Vec3& onMesh) const {
    for (const float* extents : {kNearSearch, kWideSearch}) {
        if (dtStatusSucceed(_query->findNearestPoly(&point.x, extents, &_filter, &ref, &onMesh.x)) && ref) {
            return true;
        }
    }
    return false;
}

// With no mesh near the agent, `index` stays -1 and Follow passes the mirror over. `requested`
// starts at the snapped position, so an agent already heading elsewhere differs from it and gets
// its Request in the same Follow.
void BareCrowd::Place(Mirror& mirror, const NavAgent& agent) {
    dtPolyRef ref = 0;
    Vec3 start;
    if (!Snap(agent.Object().Transform().Position(), ref, start)) {
        return;
    }
    mirror.agent = &agent;
    mirror.speed = agent.MaxSpeed();
    mirror.priority = agent.AvoidancePriority();
    mirror.steering = {SteeringNeed::Motion::Standing};
    mirror.requested = mirror.destination = start;  // holding there until the engine's agent goes elsewhere
    const dtCrowdAgentParams params = CrowdParams(agent, mirror.steering, agent.Radius() + _largestRadius);
    mirror.index = _crowd->addAgent(&start.x, &params);
}

void BareCrowd::SetSteering(Mirror& mirror, SteeringNeed need) {
    mirror.steering = need;
    const dtCrowdAgentParams params =
        CrowdParams(*mirror.agent, need, mirror.agent->Radius() + _largestRadius);
    _crowd->updateAgentParameters(mirror.index, &params);
}

// Returns true only if the existing corridor now ends exactly at the new point; otherwise the
// caller queues a new path. With the target at x = 10, a move to 10.8 is tried along the corridor,
// while one to 11.5 is beyond kFollowDistance and is planned anew.
bool BareCrowd::FollowTarget(const Mirror& mirror, dtPolyRef ref, Vec3 onMesh) {
    dtCrowdAgent& state = *_crowd->getEditableAgent(mirror.index);
    if (state.targetState != DT_CROWDAGENT_TARGET_VALID ||
        FlatDistance(state.targetPos, onMesh) > kFollowDistance ||
        !state.corridor.moveTargetPosition(&onMesh.x, _query.get(), &_filter) ||
        state.corridor.getLastPoly() != ref) {
        return false;
    }
    const float* end = state.corridor.getTarget();
    // moveTargetPosition slides along the mesh surface and can stop at a border short of the point
    // while still succeeding.
    if (end[0] != onMesh.x || end[1] != onMesh.y || end[2] != onMesh.z) {
        return false;
    }
    // The next call measures its distance from targetPos, so it has to move along with the
    // corridor's end.
    state.targetRef = ref;
    std::copy(&onMesh.x, &onMesh.x + 3, state.targetPos);
    return true;
}

// `mirror` must be an element of _mirrors, as its index is taken from its address. A mirror
// already waiting is not queued twice: only its destination changes, and Update plans to the
// latest one. If no mesh is near the point, the old target stays.
void BareCrowd::Request(Mirror& mirror) {
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!Snap(mirror.requested, ref, onMesh)) {
        return;
    }
    mirror.destination = onMesh;
    if (!mirror.waiting && !FollowTarget(mirror, ref, onMesh)) {
        mirror.waiting = true;
        _plansWaiting.push_back(static_cast<std::size_t>(&mirror - _mirrors.data()));
    }
    if (mirror.steering.motion == SteeringNeed::Motion::Standing) {
        SetSteering(mirror, SteeringNeed{});
    }
}

void BareCrowd::Follow(const std::vector<NavAgent*>& agents) {
    _mirrors.resize(agents.size());
    for (const NavAgent* agent : agents) {
        // Found over the whole list before anyone is placed, because the crowd parameters are made
        // from an agent's own radius plus this one.
        _largestRadius = std::max(_largestRadius, agent->Radius());
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const NavAgent& agent = *agents[i];
        Mirror& mirror = _mirrors[i];
        if (!mirror.seen) {
            mirror.seen = true;
            Place(mirror, agent);
        }
        if (!agent.IsAgentEnabled() || mirror.index < 0) {
            if (mirror.index >= 0) {
                _crowd->removeAgent(mirror.index);
                mirror.index = -1;
                if (mirror.waiting) {
                    // Left in the queue, the mirror would reach requestMoveTarget with index -1.
                    std::erase(_plansWaiting, i);
                    mirror.waiting = false;
                }
            }
            continue;
        }
        if (agent.MaxSpeed() != mirror.speed || agent.AvoidancePriority() != mirror.priority) {
            mirror.speed = agent.MaxSpeed();
            mirror.priority = agent.AvoidancePriority();
            SetSteering(mirror, mirror.steering);
        }
        // Request is called once per change, so a point that found no mesh is not tried again
        // until the destination changes.
        if (agent.Destination() != mirror.requested) {
            mirror.requested = agent.Destination();
            Request(mirror);
        }
    }
}

void BareCrowd::Update(float deltaTime) {
    std::size_t taken = 0;
    // `taken` counts each mirror read, `planned` only those whose destination was found on the
    // mesh. With 300 waiting and all found, three updates plan 128, 128 and 44.
    for (int planned = 0; planned < kPlansPerUpdate && taken < _plansWaiting.size();) {
        Mirror& mirror = _mirrors[_plansWaiting[taken++]];
        mirror.waiting = false;
        dtPolyRef ref = 0;
        Vec3 onMesh;
        if (Snap(mirror.destination, ref, onMesh)) {
            _crowd->requestMoveTarget(mirror.index, ref, &onMesh.x);
            ++planned;
        }
    }
    _plansWaiting.erase(_plansWaiting.begin(), _plansWaiting.begin() + static_cast<std::ptrdiff_t>(taken));
    _crowd->update(deltaTime, nullptr);
    for (Mirror& mirror : _mirrors) {
        if (mirror.index < 0) {
            continue;
        }
        const dtCrowdAgent* state = _crowd->getAgent(mirror.index);
        if (state->targetState == DT_CROWDAGENT_TARGET_VALID &&
            FlatDistance(state->npos, mirror.destination) <= mirror.agent->StoppingDistance()) {
            _crowd->resetMoveTarget(mirror.index);
        }
        // Worked out after the arrival check, so that a target just let go of is already reflected
        // in the agent's state.
        const SteeringNeed need = SteeringNeedOf(*_crowd, *state);
        if (need != mirror.steering) {
            SetSteering(mirror, need);
        }
    }
}

// Call this only where IsPlaced is true; without a slot there is no crowd agent to read.
Vec3 BareCrowd::Position(std::size_t agent) const {
    const float* p = _crowd->getAgent(_mirrors[agent].index)->npos;
    return {p[0], p[1], p[2]};
}

bool BareCrowd::IsPlaced(std::size_t agent) const {
    return agent < _mirrors.size() && _mirrors[agent].index >= 0;
}

}  // namespace th
