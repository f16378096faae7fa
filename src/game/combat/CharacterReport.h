#pragma once

namespace th {

class Report;
class World;

// "characters": every live object with hit points that is active in the scene, in creation
// order, as {"name": ..., "hp": current hit points, "dead": true or false}; left out in a scene
// without any.
void ReportCharacters(World& world, Report& out);

}  // namespace th
