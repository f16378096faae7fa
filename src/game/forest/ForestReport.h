#pragma once

namespace th {

class Report;
class World;

// The forest as the state dump shows it, while the scene has trees or pickups: "treesStanding"
// and "treesFelled" (growing trees stand), "pickupsLying" (not yet taken, takeable or not) and
// "pickupsFlying" (taken by the hero and not yet gone: a piece of wood counts until its label
// appears).
void ReportForest(World& world, Report& out);

}  // namespace th
