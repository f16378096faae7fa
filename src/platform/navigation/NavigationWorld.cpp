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
constexpr float kMinTurnSpeed = 0.05f;  // slower than this the agent keeps its facing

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

dtCrowdAgentParams CrowdParams(const NavAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = agent.Radius();
    params.height = agent.Height();
    params.maxAcceleration = agent.Acceleration();
    params.maxSpeed = agent.MaxSpeed();
    params.collisionQueryRange = agent.Radius() * 12;
    params.pathOptimizationRange = agent.Radius() * 30;
    params.separationWeight = PrioritySeparationWeight(agent.AvoidancePriority());
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = PriorityBand(agent.AvoidancePriority());
    params.queryFilterType = 0;
    return params;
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
        }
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

    bool Snap(Vec3 point, dtPolyRef& ref, Vec3& onMesh) const {
        return Nearest(point, kNearSearch, ref, onMesh) || Nearest(point, kWideSearch, ref, onMesh);
    }

    float MaxAgentRadius() const {
        float radius = settings.agentRadius;
        for (const NavAgent* agent : agents) {
            radius = std::max(radius, agent->Radius());
        }
        return std::max(radius, 0.01f);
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
        const dtCrowdAgentParams params = CrowdParams(agent);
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
    }

    void RequestTarget(NavAgent& agent) {
        dtPolyRef ref = 0;
        Vec3 onMesh;
        if (!Snap(agent._requested, ref, onMesh)) {
            return;  // nowhere near the mesh: the last destination stands
        }
        agent._destination = onMesh;
        crowd->requestMoveTarget(agent._crowdIndex, ref, &onMesh.x);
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

    // After the crowd update: positions and facings go to the transforms, and agents within
    // their stopping distance let go of their target so that they come to rest.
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
    if (!query || !crowd || dtStatusFailed(query->init(&mesh->Mesh(), kQueryNodes)) ||
        !crowd->init(impl.settings.maxAgents, impl.MaxAgentRadius(), &mesh->Mesh())) {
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
        const dtCrowdAgentParams params = CrowdParams(agent);
        _impl->crowd->updateAgentParameters(agent._crowdIndex, &params);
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
