#include "platform/navigation/CrowdSteering.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "platform/navigation/AvoidancePriority.h"
#include "platform/navigation/NavAgent.h"

namespace th {

namespace {

// Looking this far ahead covers the longest horizon of any priority band.
constexpr float kHorizonSeconds = 3;
// Two agents count as crossing when their paths come this much closer than touching.
constexpr float kClearance = 0.2f;
constexpr float kAtRest = 0.05f;  // speed, units per second
// An agent is in a throng when its sixth neighbour is this close.
constexpr float kThrongDistance = 2.5f;

float FlatLengthSquared(const float* v) {
    return v[0] * v[0] + v[2] * v[2];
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

dtCrowdAgentParams CrowdParams(const NavAgent& agent, SteeringNeed need, float touchingRange) {
    using Motion = SteeringNeed::Motion;
    dtCrowdAgentParams params{};
    params.radius = agent.Radius();
    params.height = agent.Height();
    params.maxAcceleration = agent.Acceleration();
    params.maxSpeed = agent.MaxSpeed();
    params.collisionQueryRange = need.motion == Motion::Standing ? touchingRange : agent.Radius() * 12;
    params.pathOptimizationRange = agent.Radius() * 30;
    params.separationWeight = PrioritySeparationWeight(agent.AvoidancePriority());
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (!need.destinationInView) {
        params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    }
    if (need.motion == Motion::Avoiding) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = AvoidanceConfiguration(
        agent.AvoidancePriority(), need.inThrong ? SamplingQuality::Coarse : SamplingQuality::Fine);
    params.queryFilterType = 0;
    return params;
}

SteeringNeed SteeringNeedOf(dtCrowd& crowd, const dtCrowdAgent& agent) {
    using Motion = SteeringNeed::Motion;
    if (agent.targetState == DT_CROWDAGENT_TARGET_NONE && FlatLengthSquared(agent.vel) < kAtRest * kAtRest) {
        return {Motion::Standing};
    }
    SteeringNeed need{Motion::Clear};
    // The neighbours come nearest first, with their squared distances.
    need.inThrong = agent.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS &&
                    agent.neis[DT_CROWDAGENT_MAX_NEIGHBOURS - 1].dist < kThrongDistance * kThrongDistance;
    need.destinationInView = agent.ncorners == 1 && (agent.cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
    for (int i = 0; i < agent.nneis; ++i) {
        if (OnCollisionCourse(agent, *crowd.getAgent(agent.neis[i].idx))) {
            need.motion = Motion::Avoiding;
            break;
        }
    }
    return need;
}

}  // namespace th
