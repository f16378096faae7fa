#pragma once

#include <ostream>

namespace th {

class Engine;

// Writes one JSON line describing the running game: the frame, the run time (unscaled, so it
// keeps moving while the game is paused), the game time, and the world position of every
// named object active in the scene, in hierarchy order, and the game's own report (an object,
// `{}` when the game has nothing to say):
//   {"frame":60,"time":1,"gameTime":1,"objects":[{"name":"Hero","position":[0,0,1.5]}],
//    "game":{"characters":[{"name":"Hero","hp":100,"dead":false}]}}
void WriteStateLine(Engine& engine, std::ostream& out);

}  // namespace th
