#pragma once

class dtCrowd;

namespace th {

// Detour's crowd has no avoidance priority: it steers every agent as if the other one took half
// of the evasion. The priority instead picks how an agent weighs the velocities it samples: a
// high number (an agent that gives way) cares little for keeping its own heading and much for
// staying clear, a low number holds its line and leaves the evasion to the other.

// How finely an agent samples its velocities: in a throng there is little room to choose from,
// and a coarse pattern finds it as well as a fine one.
enum class SamplingQuality { Fine, Coarse };

// Installs one avoidance configuration per priority band and sampling quality.
void ConfigurePriorityBands(dtCrowd& crowd);
// The crowd's avoidance configuration for a priority, 0..99, sampled at that quality.
unsigned char AvoidanceConfiguration(int priority, SamplingQuality quality);
// How hard the agent pushes itself away from neighbours it is close to.
float PrioritySeparationWeight(int priority);

}  // namespace th
