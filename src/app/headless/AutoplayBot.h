#pragma once

#include <cstdint>
#include <random>

namespace th {

class Engine;

// A player that needs no knowledge of the game: it walks the hero with the steering axes,
// changing direction every few seconds and pausing now and then, and every half second taps
// one of the buttons that are shown and interactable. The game's own rules (automatic swings,
// pickups collected by walking over them, popups offering what can be paid for) turn that
// into play. It draws from its own random stream, so the game's stream is not disturbed.
class AutoplayBot {
public:
    explicit AutoplayBot(std::uint64_t seed) : _random(seed) {}

    // Feeds this frame's input; call before stepping the frame.
    void Play(Engine& engine);

private:
    void Steer(Engine& engine, double now);
    void TapAButton(Engine& engine);

    std::mt19937_64 _random;
    double _nextTurn = 0;
    double _nextTap = 0;
};

}  // namespace th
