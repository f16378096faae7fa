#pragma once

namespace th {

class World;
struct PlayReport;

// Fills the typed report of the play-through (see PlayReport) from the world's game parts;
// registered with the engine as its play reporter.
void ReportPlay(World& world, PlayReport& out);

}  // namespace th
