#pragma once

namespace th {

class Report;
class World;

// The base as the state dump shows it, while the scene has buildings or spawners: "buildings",
// an object keyed by each building's object name with "level", "hp", "maxHp", "destroyed" and
// "woodMissing"; "raidersAlive" and "soldiersAlive", the living characters of the spawners'
// current lists; "mainGate", the object name of the fort's main gate or null.
void ReportBase(World& world, Report& out);

}  // namespace th
