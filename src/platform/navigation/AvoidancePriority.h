#pragma once

class dtCrowd;

namespace th {

// Detour's crowd has no avoidance priority: it steers every agent as if the other one took half
// of the evasion. The priority instead picks how an agent weighs the velocities it samples: a
// high number (an agent that gives way) cares little for keeping its own heading and much for
// staying clear, a low number holds its line and leaves the evasion to the other.

// Installs one avoidance configuration per priority band.
void ConfigurePriorityBands(dtCrowd& crowd);
// The band of a priority, 0..99.
unsigned char PriorityBand(int priority);
// How hard the agent pushes itself away from neighbours it is close to.
float PrioritySeparationWeight(int priority);

}  // namespace th
