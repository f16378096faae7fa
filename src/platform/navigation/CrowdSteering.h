#pragma once

#include <cstdint>

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace th {

class NavAgent;

// How much steering an agent needs from the crowd, judged after each crowd update for the next
// one. Sampling velocities to avoid others is most of what a crowd update costs, and most
// agents need none of it most of the time: those standing without a destination, and those
// walking where nobody crosses their way.
enum class SteeringNeed : std::uint8_t {
    // No destination and at rest: no avoidance; neighbours are looked for only within touching
    // distance, so that an agent walked into is still pushed aside.
    Standing,
    // Under way, nobody on a collision course: the path and the separation from neighbours steer.
    Clear,
    // Someone is, or may come, in the way: velocities are sampled as the priority band says.
    Avoiding,
};

// The crowd's set-up of an agent for that need. `touchingRange` is how far apart two agents'
// centres can be while they touch: the agent's radius plus the largest in the crowd.
dtCrowdAgentParams CrowdParams(const NavAgent& agent, SteeringNeed need, float touchingRange);

// What the agent will need, from its state and its neighbours' after an update.
SteeringNeed SteeringNeedOf(dtCrowd& crowd, const dtCrowdAgent& agent);

}  // namespace th
