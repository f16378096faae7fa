#pragma once

#include <cstdint>

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace th {

class NavAgent;

// How much steering an agent needs from the crowd, judged after each crowd update for the next
// one. Sampling velocities to avoid others, and finding the neighbours to avoid, is most of
// what a crowd update costs, and most agents need much less of it than the most any agent needs.
struct SteeringNeed {
    enum class Motion : std::uint8_t {
        // No destination and at rest: no avoidance, and neighbours are looked for only within
        // touching distance, so that an agent walked into is still pushed aside.
        Standing,
        // Under way with nobody on a collision course: the path and the separation steer.
        Clear,
        // Someone is in the way or may come into it: velocities are sampled to avoid them.
        Avoiding,
    };
    Motion motion = Motion::Avoiding;
    // Six neighbours close around: with little room left a coarse sampling of velocities
    // chooses as well as a fine one.
    bool inThrong = false;
    // The path ahead runs straight to the destination: there is no corner to cut, so the
    // corridor is not searched for shortcuts.
    bool destinationInView = false;

    friend bool operator==(const SteeringNeed&, const SteeringNeed&) = default;
};

// The crowd's set-up of an agent for that need. `touchingRange` is how far apart two agents'
// centres can be while they touch: the agent's radius plus the largest in the crowd.
dtCrowdAgentParams CrowdParams(const NavAgent& agent, SteeringNeed need, float touchingRange);

// What the agent will need, from its state and its neighbours' after an update.
SteeringNeed SteeringNeedOf(dtCrowd& crowd, const dtCrowdAgent& agent);

}  // namespace th
