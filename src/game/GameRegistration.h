#pragma once

namespace th {

class World;

// Registers every game behaviour under the name scene files use for it, and the game's part of
// the state dump.
void RegisterGame(World& world);

}  // namespace th
