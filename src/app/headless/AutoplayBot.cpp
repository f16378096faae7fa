/*
 * Plays by feeding random steering and button clicks into the engine, each on its own timer. Both
 * deadlines start at 0, so the first call normally steers and taps at once.
 */
#include "app/headless/AutoplayBot.h"

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace th {

namespace {

constexpr double kTapPeriod = 0.5;
constexpr double kShortestWalk = 1.5;
constexpr double kLongestWalk = 4.0;
constexpr double kRestChance = 0.2;

}  // namespace

void AutoplayBot::Play(Engine& engine) {
    // Run time, not game time: the bot must still tap while a popup holds the game at a standstill.
    double now = engine.Time().UnscaledTime();
    if (now >= _nextTurn) {
        Steer(engine, now);
    }
    if (now >= _nextTap) {
        TapAButton(engine);
        // Counted from now, so a long frame leads to one tap, not a burst to catch up.
        _nextTap = now + kTapPeriod;
    }
}

void AutoplayBot::Steer(Engine& engine, double now) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Vec2 axes;
    // On a rest the axes stay at zero, which stops the hero until the next turn.
    if (unit(_random) >= kRestChance) {
        double angle = unit(_random) * 2 * kPi;
        axes = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    engine.Input().SetKeyAxes(axes);
    // A draw of 0.5 gives 1.5 + 0.5 * 2.5 = 2.75 seconds.
    _nextTurn = now + kShortestWalk + unit(_random) * (kLongestWalk - kShortestWalk);
}

void AutoplayBot::TapAButton(Engine& engine) {
    std::vector<Button*> shown;
    for (Component* component : engine.Components()) {
        auto* button = dynamic_cast<Button*>(component);
        if (button && button->IsInteractable() && button->IsShown()) {
            shown.push_back(button);
        }
    }
    // With no button shown, size() - 1 would wrap round to a huge index.
    if (!shown.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, shown.size() - 1);
        shown[pick(_random)]->Click();
    }
}

}  // namespace th
