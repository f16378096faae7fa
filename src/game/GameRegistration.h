#pragma once

namespace th {

class World;

// What a run asks of the game beyond its scene.
struct GameOptions {
    // The promotional pointer hand, switched off in the shipped level, shows itself.
    bool promoHand = false;
    // The keys for trying things out: N deletes every stored value, M adds 1000 gold, Space
    // costs the hero a hit point. A player's run leaves them off.
    bool debugKeys = false;
};

// Registers every game behaviour under the name scene files use for it, and the game's part of
// the state dump.
void RegisterGame(World& world, const GameOptions& options = {});

}  // namespace th
