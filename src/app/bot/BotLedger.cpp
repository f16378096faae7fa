/*
 * Turns a series of snapshots into running totals by comparing each look with the values kept from
 * the one before. Observe first checks whether the hero is a new object and, if so, has
 * BeginPlayThrough take fresh baselines, so the jump in wood or wave across a reload is not
 * counted. Totals survive that reset, while the current run's wins start again from zero. Write
 * changes nothing and can be called at any point.
 */
#include "app/bot/BotLedger.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/bot/BotSight.h"

namespace th {

namespace {

// A wave still running after this much game time will not end by itself.
constexpr double kStuckWave = 600;

}  // namespace

void BotLedger::Observe(const BotSight& sight, double gameTime) {
    if (sight.hero.generation == 0) {
        return;
    }
    if (!_seenHero || !(sight.hero == _hero)) {
        BeginPlayThrough(sight);
    }
    // Adds the difference, so a look that goes from wave 3 to wave 5 counts two wins. A lower
    // number takes nothing away but becomes the new baseline.
    if (sight.wave > _wave) {
        _wavesWon += sight.wave - _wave;
        _runWins += sight.wave - _wave;
        _bestRun = std::max(_bestRun, _runWins);
    }
    _wave = sight.wave;
    if (sight.heroDead != _heroDead) {
        ++(sight.heroDead ? _deaths : _resurrections);
        _heroDead = sight.heroDead;
    }
    Tally(sight.wood, _wood, _woodGathered, _woodSpent);
    Tally(sight.totalMoney, _gold, _goldGathered, _goldSpent);
    if (sight.fight && !_fight) {
        _fightSince = gameTime;
    }
    _fight = sight.fight;
    // Once set, the flag stays set, even if the fight later ends or the scene reloads.
    _stuck = _stuck || (_fight && gameTime - _fightSince > kStuckWave);
    _buildings.clear();
    for (const SeenBuilding& building : sight.buildings) {
        _buildings.emplace_back(std::string(building.name), building.level);
    }
}

// Wood starts at nothing in every play-through, while the stored gold carries over.
void BotLedger::BeginPlayThrough(const BotSight& sight) {
    _restarts += _seenHero ? 1 : 0;
    _seenHero = true;
    _hero = sight.hero;
    _wave = sight.wave;
    _runWins = 0;
    _heroDead = sight.heroDead;
    _wood = sight.wood;
    _gold = sight.totalMoney;
    // A fight already under way is then timed from this look, not from the previous play-through's
    // start.
    _fight = false;
}

// Going from 30 to 18 adds 12 to spent; an unchanged amount adds 0.
void BotLedger::Tally(int now, int& last, int& gathered, int& spent) {
    (now > last ? gathered : spent) += now > last ? now - last : last - now;
    last = now;
}

void BotLedger::Write(std::ostream& out, double gameTime) const {
    // Keeps insertion order; buildings sharing a name leave one entry, with the last one's level.
    nlohmann::ordered_json buildings = nlohmann::ordered_json::object();
    for (const auto& [name, level] : _buildings) {
        buildings[name] = level;
    }
    const std::chrono::duration<double> runTime = std::chrono::steady_clock::now() - _started;
    const nlohmann::ordered_json summary = {{"wavesWon", _wavesWon},
                                            {"bestRun", _bestRun},
                                            {"deaths", _deaths},
                                            {"resurrections", _resurrections},
                                            {"restarts", _restarts},
                                            {"woodGathered", _woodGathered},
                                            {"woodSpent", _woodSpent},
                                            {"goldGathered", _goldGathered},
                                            {"goldSpent", _goldSpent},
                                            {"buildings", std::move(buildings)},
                                            {"stuck", _stuck},
                                            {"gameTime", std::round(gameTime * 1000) / 1000},
                                            {"runTime", std::round(runTime.count() * 1000) / 1000}};
    out << nlohmann::ordered_json{{"summary", summary}}.dump() << '\n';
}

}  // namespace th
