#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ObjectRegistry.h"

namespace th {

struct BotSight;

// Keeps the score of a bot's run from what it sees, look by look, and writes it as one line:
//   {"summary": {"wavesWon": 12, "bestRun": 10, "deaths": 1, "resurrections": 1, "restarts": 0,
//    "woodGathered": 900, "woodSpent": 870, "goldGathered": 40, "goldSpent": 12,
//    "buildings": {"Barrack": 5, ...}, "stuck": false, "gameTime": 1800, "runTime": 9.5}}
// A play-through runs from one scene load to the next; a new hero object marks a reload. The
// counters change by whole amounts between two looks, so wood that comes and goes between
// them nets out.
class BotLedger {
public:
    BotLedger() : _started(std::chrono::steady_clock::now()) {}

    void Observe(const BotSight& sight, double gameTime);
    int WavesWonThisRun() const { return _runWins; }
    void Write(std::ostream& out, double gameTime) const;

private:
    void BeginPlayThrough(const BotSight& sight);
    void Tally(int now, int& last, int& gathered, int& spent);

    std::chrono::steady_clock::time_point _started;
    ObjectId _hero;
    bool _seenHero = false;
    int _wave = 0;
    bool _heroDead = false;
    int _wood = 0;
    int _gold = 0;
    bool _fight = false;
    double _fightSince = 0;

    int _wavesWon = 0;
    int _runWins = 0;
    int _bestRun = 0;
    int _deaths = 0;
    int _resurrections = 0;
    int _restarts = 0;
    int _woodGathered = 0;
    int _woodSpent = 0;
    int _goldGathered = 0;
    int _goldSpent = 0;
    std::vector<std::pair<std::string, int>> _buildings;  // in the report's order
    bool _stuck = false;
};

}  // namespace th
