#pragma once

namespace th {

class Report;
class World;

// The interface as the state dump shows it:
//   "buttons"       object names of the buttons a player could press now (interactable and
//                   shown) in the open popups and in the overlay, in creation order
//   "tutorialQuest" the tutorial's current quest, while the scene has a tutorial
//   "hud"           the overlay's texts as shown: {"wave", "countdown"} from the wave counter,
//                   "wood" and "gold" from their counters, each while the scene has one
// Keys with nothing behind them (no popup or interface controller, no tutorial, no display) are
// left out.
void ReportInterface(World& world, Report& out);

}  // namespace th
