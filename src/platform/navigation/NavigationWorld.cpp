#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/navigation/AvoidancePriority.h"
#include "platform/navigation/CrowdSteering.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/TiledNavMesh.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolygons = 256;
// A point is first looked for close by; a destination inside a building or a carved obstacle
// lies further from the walkable floor, so a wider box follows.
constexpr float kNearSearch[3] = {2, 4, 2};
constexpr float kWideSearch[3] = {12, 8, 12};
// A point standing on the mesh is first looked for right under and over itself.
constexpr float kUnderfootSearch[3] = {0.05f, 4, 0.05f};
constexpr float kMinTurnSpeed = 0.05f;  // slower than this the agent keeps its facing
// A destination moved no further than this is followed along the planned corridor.
constexpr float kFollowDistance = 1;
// New paths planned at most per crowd update; the rest wait their turn in the order asked for.
constexpr int kPlansPerUpdate = 128;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

Vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

float FlatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavigationWorld::Impl {
    World& world;
    NavigationSettings settings;
    // Declared in this order so that the crowd and the query, which point into the mesh, go first.
    std::unique_ptr<TiledNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    std::vector<NavAgent*> agents;  // registered while active, built or not
    // In the order asked for; a vector rather than a deque, which would take and free a block
    // of memory as the queue breathes in and out every few frames of a fight.
    std::vector<NavAgent*> plansWaiting;
    float largestRadius = 0;  // of every agent registered so far
    float crowdRadius = 0;    // the crowd's, when it was set up
    std::vector<NavObstacle*> obstacles;
    bool obstaclesChanged = false;
    bool warnedCrowdFull = false;
    bool warnedObstaclesFull = false;

    explicit Impl(World& w) : world(w) {}

    bool IsBuilt() const { return crowd != nullptr; }

    void Clear() {
        crowd.reset();
        query.reset();
        mesh.reset();
        for (NavAgent* agent : agents) {
            agent->_crowdIndex = -1;
            agent->_planWaiting = false;
        }
        plansWaiting.clear();
        for (NavObstacle* obstacle : obstacles) {
            obstacle->_carving = false;
            obstacle->_obstacleRef = 0;
        }
    }

    bool Nearest(Vec3 point, const float* extents, dtPolyRef& ref, Vec3& onMesh) const {
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0) {
            return false;
        }
        onMesh = ToVec3(nearest);
        return true;
    }

    // `likely` is a polygon the point may well stand on (where the agent was going already).
    bool Snap(Vec3 point, dtPolyRef& ref, Vec3& onMesh, dtPolyRef likely = 0) const {
        if (StandsOn(likely, point, onMesh)) {
            ref = likely;
            return true;
        }
        return Underfoot(point, ref, onMesh) || Nearest(point, kNearSearch, ref, onMesh) ||
               Nearest(point, kWideSearch, ref, onMesh);
    }

    // Most points asked for are where characters stand (a raider after a soldier asks for one
    // every frame). Detour's nearest-polygon search prefers a polygon right under or over the
    // point within climbing height to any other, and a valid mesh has only one, so once one is
    // found the near search would find the same, at several times the cost.
    bool Underfoot(Vec3 point, dtPolyRef& ref, Vec3& onMesh) const {
        float nearest[3];
        return dtStatusSucceed(query->findNearestPoly(&point.x, kUnderfootSearch, &filter, &ref, nearest)) &&
               StandsOn(ref, point, onMesh);
    }

    bool StandsOn(dtPolyRef ref, Vec3 point, Vec3& onMesh) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* polygon = nullptr;
        float nearest[3];
        bool over = false;
        if (ref == 0 || dtStatusFailed(mesh->Mesh().getTileAndPolyByRef(ref, &tile, &polygon)) ||
            dtStatusFailed(query->closestPointOnPoly(ref, &point.x, nearest, &over)) || !over ||
            std::abs(nearest[1] - point.y) > tile->header->walkableClimb) {
            return false;
        }
        onMesh = ToVec3(nearest);
        return true;
    }

    // The crowd is set up with the largest agent's radius, and sizes its neighbour grid's cells
    // at three times it: small against the twelve radii that agents look around themselves, so a
    // search in a throng would walk dozens of cells and find the same agent in several of them.
    // Cells of three units keep a search to a few.
    float CrowdRadius() const {
        constexpr float kLeastForTheGrid = 1;
        float radius = std::max(settings.agentRadius, kLeastForTheGrid);
        for (const NavAgent* agent : agents) {
            radius = std::max(radius, agent->Radius());
        }
        return radius;
    }

    dtCrowdAgentParams ParamsOf(const NavAgent& agent) const {
        return CrowdParams(agent, agent._steering, agent.Radius() + largestRadius);
    }

    void SetSteering(NavAgent& agent, SteeringNeed need) {
        agent._steering = need;
        const dtCrowdAgentParams params = ParamsOf(agent);
        crowd->updateAgentParameters(agent._crowdIndex, &params);
    }

    // Puts an enabled agent into the crowd where its object stands.
    void Place(NavAgent& agent) {
        if (!IsBuilt() || !agent._agentEnabled || agent._crowdIndex >= 0) {
            return;
        }
        dtPolyRef ref = 0;
        Vec3 start;
        if (!Snap(agent.Transform().Position(), ref, start)) {
            return;  // off the mesh: it stands where it is
        }
        agent._steering = {agent._hasDestination ? SteeringNeed::Motion::Avoiding
                                                 : SteeringNeed::Motion::Standing};
        const dtCrowdAgentParams params = ParamsOf(agent);
        agent._crowdIndex = crowd->addAgent(&start.x, &params);
        if (agent._crowdIndex < 0) {
            WarnCrowdFull();
            return;
        }
        if (!agent._hasDestination) {
            agent._destination = start;
            agent._requested = start;
            return;
        }
        RequestTarget(agent);
    }

    void Unplace(NavAgent& agent) {
        if (agent._crowdIndex >= 0 && crowd) {
            crowd->removeAgent(agent._crowdIndex);
        }
        agent._crowdIndex = -1;
        if (agent._planWaiting) {
            std::erase(plansWaiting, &agent);
            agent._planWaiting = false;
        }
    }

    void RequestTarget(NavAgent& agent) {
        dtPolyRef ref = 0;
        Vec3 onMesh;
        if (!Snap(agent._requested, ref, onMesh, crowd->getAgent(agent._crowdIndex)->targetRef)) {
            return;  // nowhere near the mesh: the last destination stands
        }
        agent._destination = onMesh;
        if (!agent._planWaiting && !FollowTarget(agent, ref, onMesh)) {
            agent._planWaiting = true;
            plansWaiting.push_back(&agent);
        }
        if (agent._steering.motion == SteeringNeed::Motion::Standing) {
            SetSteering(agent, SteeringNeed{});  // the most, until the next update tells
        }
    }

    // A raider after a walking soldier asks for a new point every frame. Planning afresh each
    // time would also throw away the agent's outline of the walls near it and the shortcuts its
    // corridor has taken, so a target that moved a little is followed by stretching the end of
    // the planned corridor over the mesh instead. Only a corridor that then ends exactly at the
    // new point is kept; otherwise the agent plans anew.
    bool FollowTarget(NavAgent& agent, dtPolyRef ref, Vec3 onMesh) {
        dtCrowdAgent& state = *crowd->getEditableAgent(agent._crowdIndex);
        if (state.targetState != DT_CROWDAGENT_TARGET_VALID ||
            FlatDistance(ToVec3(state.targetPos), onMesh) > kFollowDistance ||
            !state.corridor.moveTargetPosition(&onMesh.x, query.get(), &filter) ||
            state.corridor.getLastPoly() != ref || ToVec3(state.corridor.getTarget()) != onMesh) {
            return false;
        }
        state.targetRef = ref;
        std::copy(&onMesh.x, &onMesh.x + 3, state.targetPos);
        return true;
    }

    // Every agent whose target died asks for a new path in the same frame: a thousand raiders
    // after the soldier who just fell. Planning them all at once would make that one frame
    // several milliseconds longer, so paths are planned a number per update, as Detour plans
    // its long paths, and an agent waiting for its turn walks on where it was going. An agent
    // asked for a new point while it waits gets its path to the latest one.
    void PlanWaitingPaths() {
        std::size_t taken = 0;
        for (int planned = 0; planned < kPlansPerUpdate && taken < plansWaiting.size();) {
            NavAgent& agent = *plansWaiting[taken++];
            agent._planWaiting = false;
            dtPolyRef ref = 0;
            Vec3 onMesh;
            if (Snap(agent._destination, ref, onMesh, crowd->getAgent(agent._crowdIndex)->targetRef)) {
                crowd->requestMoveTarget(agent._crowdIndex, ref, &onMesh.x);
                ++planned;
            }
        }
        plansWaiting.erase(plansWaiting.begin(), plansWaiting.begin() + static_cast<std::ptrdiff_t>(taken));
    }

    // The mesh changed under the agents: each destination is kept on the mesh afresh from the
    // point asked for (a point inside an obstacle that went is walkable again) and replanned.
    void ReplanAll() {
        for (NavAgent* agent : agents) {
            if (agent->_crowdIndex >= 0 && agent->_hasDestination) {
                RequestTarget(*agent);
            }
        }
    }

    void WarnCrowdFull() {
        if (!warnedCrowdFull) {
            warnedCrowdFull = true;
            world.Log().Warn("navigation: more agents than maxAgents (" + std::to_string(settings.maxAgents) +
                             "); the rest stand still");
        }
    }

    void Carve(NavObstacle& obstacle) {
        if (!IsBuilt() || obstacle._carving) {
            return;
        }
        const th::Transform& transform = obstacle.Transform();
        const Vec3 center = transform.TransformPoint(obstacle.Center());
        // The tile cache marks the box as it is: grown by the agents' radius it keeps their
        // centres that far from it, as the static geometry's erosion does.
        const Vec3 half = Scale(obstacle.Size(), transform.LossyScale()) * 0.5f +
                          Vec3{settings.agentRadius, 0, settings.agentRadius};
        const Vec3 forward = transform.Forward();
        const float yaw = std::atan2(forward.x, forward.z);
        if (!mesh->AddBox(center, half, yaw, obstacle._obstacleRef)) {
            if (!warnedObstaclesFull) {
                warnedObstaclesFull = true;
                world.Log().Warn("navigation: more obstacles than maxObstacles (" +
                                 std::to_string(settings.maxObstacles) + "); the rest do not carve");
            }
            return;
        }
        obstacle._carving = true;
        obstaclesChanged = true;
    }

    void Release(NavObstacle& obstacle) {
        if (obstacle._carving && mesh) {
            mesh->RemoveBox(obstacle._obstacleRef);
            obstaclesChanged = true;
        }
        obstacle._carving = false;
        obstacle._obstacleRef = 0;
    }

    // After the crowd update: positions and facings go to the transforms, agents within their
    // stopping distance let go of their target so that they come to rest, and each agent is
    // set up for the steering it needs next.
    void WriteBack(float deltaTime) {
        for (NavAgent* agent : agents) {
            if (agent->_crowdIndex < 0) {
                continue;
            }
            const dtCrowdAgent* state = crowd->getAgent(agent->_crowdIndex);
            const Vec3 position = ToVec3(state->npos);
            const Vec3 flatVelocity{state->vel[0], 0, state->vel[2]};
            th::Transform& transform = agent->Transform();
            if (flatVelocity.SquaredLength() > kMinTurnSpeed * kMinTurnSpeed) {
                const Quat facing = Quat::LookRotation(flatVelocity);
                transform.SetPositionAndRotation(
                    position, RotateTowards(transform.Rotation(), facing, agent->AngularSpeed() * deltaTime));
            } else {
                transform.SetPosition(position);
            }
            if (state->targetState == DT_CROWDAGENT_TARGET_VALID &&
                FlatDistance(position, agent->_destination) <= agent->StoppingDistance()) {
                crowd->resetMoveTarget(agent->_crowdIndex);
            }
            const SteeringNeed need = SteeringNeedOf(*crowd, *state);
            if (need != agent->_steering) {
                SetSteering(*agent, need);
            }
        }
    }
};

NavigationWorld::NavigationWorld(World& world) : _impl(std::make_unique<Impl>(world)) {}

NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::Configure(const NavigationSettings& settings) {
    _impl->Clear();
    _impl->settings = settings;
    _impl->warnedCrowdFull = false;
    _impl->warnedObstaclesFull = false;
}

const NavigationSettings& NavigationWorld::Settings() const {
    return _impl->settings;
}

void NavigationWorld::Build() {
    Impl& impl = *_impl;
    impl.Clear();
    std::vector<NavigationShape> shapes;
    impl.world.Physics().CollectNavigationShapes(shapes);
    const bool anyWalkable = std::any_of(shapes.begin(), shapes.end(), [](const NavigationShape& s) {
        return s.role == NavigationRole::Walkable;
    });
    // A scene without ground and without agents (a menu, an interface test) needs no mesh.
    if (!anyWalkable && impl.agents.empty()) {
        return;
    }
    auto mesh = std::make_unique<TiledNavMesh>();
    std::string problem;
    if (!mesh->Build(shapes, impl.settings, problem)) {
        impl.world.Log().Warn("navigation mesh not built: " + problem);
        return;
    }
    if (!problem.empty()) {
        impl.world.Log().Warn("navigation mesh: " + problem);
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    impl.crowdRadius = impl.CrowdRadius();
    if (!query || !crowd || dtStatusFailed(query->init(&mesh->Mesh(), kQueryNodes)) ||
        !crowd->init(impl.settings.maxAgents, impl.crowdRadius, &mesh->Mesh())) {
        impl.world.Log().Warn("navigation mesh not built: the crowd could not be set up");
        return;
    }
    ConfigurePriorityBands(*crowd);
    impl.mesh = std::move(mesh);
    impl.query = std::move(query);
    impl.crowd = std::move(crowd);
    for (NavObstacle* obstacle : impl.obstacles) {
        impl.Carve(*obstacle);
    }
    impl.mesh->Settle();
    impl.obstaclesChanged = false;
    for (NavAgent* agent : impl.agents) {
        impl.Place(*agent);
    }
}

bool NavigationWorld::IsBuilt() const {
    return _impl->IsBuilt();
}

float NavigationWorld::CrowdRadius() const {
    return _impl->IsBuilt() ? _impl->crowdRadius : 0;
}

void NavigationWorld::Step(float deltaTime) {
    Impl& impl = *_impl;
    if (!impl.IsBuilt()) {
        return;
    }
    if (impl.obstaclesChanged) {
        impl.obstaclesChanged = false;
        impl.mesh->Settle();
        impl.ReplanAll();
    }
    // The crowd cannot integrate a frame of no time (the game paused at a time scale of 0), and
    // a frame time that is not a number would poison every agent's position.
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) {
        return;
    }
    impl.PlanWaitingPaths();
    impl.crowd->update(deltaTime, nullptr);
    impl.WriteBack(deltaTime);
}

bool NavigationWorld::FindNearestPoint(Vec3 point, Vec3& onMesh) const {
    dtPolyRef ref = 0;
    return _impl->IsBuilt() && _impl->Nearest(point, kNearSearch, ref, onMesh);
}

bool NavigationWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    const Impl& impl = *_impl;
    if (!impl.IsBuilt()) {
        return false;
    }
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!impl.Snap(from, startRef, start) || !impl.Snap(to, endRef, end)) {
        return false;
    }
    dtPolyRef polygons[kMaxPathPolygons];
    int count = 0;
    if (dtStatusFailed(impl.query->findPath(startRef, endRef, &start.x, &end.x, &impl.filter, polygons,
                                            &count, kMaxPathPolygons)) ||
        count == 0 || polygons[count - 1] != endRef) {
        return false;
    }
    float points[kMaxPathPolygons * 3];
    int pointCount = 0;
    if (dtStatusFailed(impl.query->findStraightPath(&start.x, &end.x, polygons, count, points, nullptr,
                                                    nullptr, &pointCount, kMaxPathPolygons))) {
        return false;
    }
    for (int i = 0; i < pointCount; ++i) {
        corners.push_back(ToVec3(&points[3 * i]));
    }
    return true;
}

float NavigationWorld::PathLength(Vec3 from, Vec3 to) const {
    std::vector<Vec3> corners;
    if (!FindPath(from, to, corners)) {
        return -1;
    }
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += Distance(corners[i - 1], corners[i]);
    }
    return length;
}

void NavigationWorld::Add(NavAgent& agent) {
    if (agent._registration >= 0) {
        return;
    }
    agent._registration = static_cast<int>(_impl->agents.size());
    _impl->agents.push_back(&agent);
    _impl->largestRadius = std::max(_impl->largestRadius, agent.Radius());
    _impl->Place(agent);
}

void NavigationWorld::Remove(NavAgent& agent) {
    if (agent._registration < 0) {
        return;
    }
    _impl->Unplace(agent);
    std::vector<NavAgent*>& agents = _impl->agents;
    NavAgent* last = agents.back();
    agents[static_cast<std::size_t>(agent._registration)] = last;
    last->_registration = agent._registration;
    agents.pop_back();
    agent._registration = -1;
}

void NavigationWorld::DestinationChanged(NavAgent& agent) {
    if (agent._crowdIndex >= 0) {
        _impl->RequestTarget(agent);
    }
}

void NavigationWorld::ParametersChanged(NavAgent& agent) {
    if (agent._crowdIndex >= 0) {
        _impl->SetSteering(agent, agent._steering);
    }
}

void NavigationWorld::EnabledChanged(NavAgent& agent) {
    if (agent._registration < 0) {
        return;
    }
    if (agent._agentEnabled) {
        _impl->Place(agent);
    } else {
        _impl->Unplace(agent);
    }
}

Vec3 NavigationWorld::Velocity(const NavAgent& agent) const {
    if (agent._crowdIndex < 0) {
        return Vec3::Zero();
    }
    return ToVec3(_impl->crowd->getAgent(agent._crowdIndex)->vel);
}

void NavigationWorld::Add(NavObstacle& obstacle) {
    std::vector<NavObstacle*>& obstacles = _impl->obstacles;
    if (std::find(obstacles.begin(), obstacles.end(), &obstacle) != obstacles.end()) {
        return;
    }
    obstacles.push_back(&obstacle);
    _impl->Carve(obstacle);
}

void NavigationWorld::Remove(NavObstacle& obstacle) {
    std::vector<NavObstacle*>& obstacles = _impl->obstacles;
    auto found = std::find(obstacles.begin(), obstacles.end(), &obstacle);
    if (found == obstacles.end()) {
        return;
    }
    _impl->Release(obstacle);
    obstacles.erase(found);
}

}  // namespace th
