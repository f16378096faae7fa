#pragma once

namespace th {

class Report;
class World;

// The play-through as the state dump shows it, while the scene has a game controller:
// "started", "fight", "wave", "countdown" (the countdown displays' value, 0 during a fight),
// "wood", "levelMoney", "totalMoney", "storedLevel" (the progress holder's level, left out
// without one), "timeScale" and "openPopups" (object names of the popups counting as open, in
// creation order).
void ReportFlow(World& world, Report& out);

}  // namespace th
