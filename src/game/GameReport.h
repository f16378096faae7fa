#pragma once

namespace th {

class Report;
class World;

// The game's part of a state dump line: each subsystem adds its keys to `out`, an object.
void ReportGame(World& world, Report& out);

}  // namespace th
