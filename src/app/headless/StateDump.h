#pragma once

#include <ostream>

namespace th {

class Engine;

// Writes one JSON line describing the running game: the frame, the run time (unscaled, so it
// keeps moving while the game is paused), the game time, and the world position of every
// named object active in the scene, in hierarchy order:
//   {"frame":60,"time":1,"gameTime":1,"objects":[{"name":"Hero","position":[0,0,1.5]}]}
void WriteStateLine(Engine& engine, std::ostream& out);

}  // namespace th
