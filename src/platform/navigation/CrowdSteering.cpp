#include "platform/navigation/CrowdSteering.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/AvoidancePriority.h"
#include "platform/navigation/NavAgent.h"

namespace th {

namespace {

// Looking this far ahead covers the longest horizon of any priority band.
constexpr float kHorizonSeconds = 3;
// Two agents count as crossing when their paths come this much closer than touching.
constexpr float kClearance = 0.2f;
constexpr float kAtRest = 0.05f;  // speed, units per second
// Beyond the sixth neighbour's distance, the range keeps this much room for a frame's walking
// (and is rounded up to a whole step of it, so that it changes seldom).
constexpr float kRangeRoom = 0.5f;
constexpr float kThrongDistance = 2.5f;

float FlatLengthSquared(const float* v) {
    return v[0] * v[0] + v[2] * v[2];
}

float FullRange(float radius) {
    return radius * 12;
}

// Whether the other agent, keeping its velocity, comes within touching distance plus the
// clearance while this one walks where it wants to, within the horizon.
bool OnCollisionCourse(const dtCrowdAgent& self, const dtCrowdAgent& other) {
    const float reach = self.params.radius + other.params.radius + kClearance;
    const float offset[3] = {other.npos[0] - self.npos[0], 0, other.npos[2] - self.npos[2]};
    const float closing[3] = {other.vel[0] - self.dvel[0], 0, other.vel[2] - self.dvel[2]};
    const float closingSquared = FlatLengthSquared(closing);
    float t = 0;
    if (closingSquared > 1e-8f) {
        t = std::clamp(-(offset[0] * closing[0] + offset[2] * closing[2]) / closingSquared, 0.0f,
                       kHorizonSeconds);
    }
    const float nearest[3] = {offset[0] + closing[0] * t, 0, offset[2] + closing[2] * t};
    return FlatLengthSquared(nearest) < reach * reach;
}

}  // namespace

dtCrowdAgentParams CrowdParams(const NavAgent& agent, SteeringNeed need) {
    dtCrowdAgentParams params{};
    params.radius = agent.Radius();
    params.height = agent.Height();
    params.maxAcceleration = agent.Acceleration();
    params.maxSpeed = agent.MaxSpeed();
    params.collisionQueryRange = need.neighbourRange > 0 ? need.neighbourRange : FullRange(agent.Radius());
    params.pathOptimizationRange = agent.Radius() * 30;
    params.separationWeight = PrioritySeparationWeight(agent.AvoidancePriority());
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (need.motion == SteeringNeed::Motion::Avoiding) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = AvoidanceConfiguration(
        agent.AvoidancePriority(), need.inThrong ? SamplingQuality::Coarse : SamplingQuality::Fine);
    params.queryFilterType = 0;
    return params;
}

SteeringNeed SteeringNeedOf(dtCrowd& crowd, const dtCrowdAgent& agent, float touchingRange) {
    using Motion = SteeringNeed::Motion;
    if (agent.targetState == DT_CROWDAGENT_TARGET_NONE && FlatLengthSquared(agent.vel) < kAtRest * kAtRest) {
        return {Motion::Standing, touchingRange, false};
    }
    SteeringNeed need{Motion::Clear};
    if (agent.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS) {
        // The neighbours come nearest first, with their squared distances.
        const float sixth = std::sqrt(agent.neis[DT_CROWDAGENT_MAX_NEIGHBOURS - 1].dist);
        const float range = std::ceil(sixth / kRangeRoom + 1) * kRangeRoom;
        need.neighbourRange = range < FullRange(agent.params.radius) ? range : 0;
        need.inThrong = sixth < kThrongDistance;
    }
    for (int i = 0; i < agent.nneis; ++i) {
        if (OnCollisionCourse(agent, *crowd.getAgent(agent.neis[i].idx))) {
            need.motion = Motion::Avoiding;
            break;
        }
    }
    return need;
}

}  // namespace th
