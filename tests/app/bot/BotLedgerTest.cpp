#include "app/bot/BotLedger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/bot/BotSight.h"

namespace th {
namespace {

// One look of the bot: the hero (the object id tells one play-through from the next), the
// wave, the counters.
struct Look {
    std::uint32_t hero;
    int wave;
    int wood;
    int gold;
    bool dead = false;
    bool fight = false;
};

BotSight SightOf(const Look& look) {
    BotSight sight;
    sight.hero = {look.hero, 1};
    sight.wave = look.wave;
    sight.wood = look.wood;
    sight.totalMoney = look.gold;
    sight.heroDead = look.dead;
    sight.fight = look.fight;
    SeenBuilding& barrack = sight.buildings.emplace_back();
    barrack.name = "Barrack";
    barrack.level = look.wave;
    return sight;
}

nlohmann::json Summary(const BotLedger& ledger, double gameTime) {
    std::ostringstream out;
    ledger.Write(out, gameTime);
    return nlohmann::json::parse(out.str())["summary"];
}

TEST(BotLedger, CountsWavesDeathsAndTheCountersAcrossAReload) {
    BotLedger ledger;
    const Look looks[] = {
        {1, 1, 0, 5},         // the first play-through starts with stored gold
        {1, 1, 12, 6},        // wood and a coin picked up
        {1, 1, 2, 6},         // ten deposited
        {1, 2, 2, 6},         // wave 1 won
        {1, 3, 72, 5},        // wave 2 won; a coin traded for 70 wood
        {1, 3, 72, 5, true},  // the hero falls
        {1, 3, 72, 5},        // and rises
        {1, 3, 72, 5, true},  // falls again
        {2, 1, 0, 5},         // a restart: the wood is gone, not spent
        {2, 2, 4, 5},         // one won in the new play-through
    };
    double time = 0;
    for (const Look& look : looks) {
        ledger.Observe(SightOf(look), time += 10);
    }
    const nlohmann::json summary = Summary(ledger, time);
    EXPECT_EQ(summary["wavesWon"], 3);
    EXPECT_EQ(summary["bestRun"], 2) << "most won between two scene loads";
    EXPECT_EQ(summary["deaths"], 2);
    EXPECT_EQ(summary["resurrections"], 1);
    EXPECT_EQ(summary["restarts"], 1);
    EXPECT_EQ(summary["woodGathered"], 12 + 70 + 4);
    EXPECT_EQ(summary["woodSpent"], 10);
    EXPECT_EQ(summary["goldGathered"], 1);
    EXPECT_EQ(summary["goldSpent"], 1);
    EXPECT_EQ(summary["buildings"], nlohmann::json({{"Barrack", 2}}));
    EXPECT_EQ(summary["stuck"], false);
    EXPECT_EQ(summary["gameTime"], time);
}

// A wave is stuck once it has run for more than ten minutes of game time.
TEST(BotLedger, AWaveRunningOverTenMinutesIsStuck) {
    struct Case {
        double fightFor;
        bool stuck;
    };
    for (const Case c : {Case{600, false}, Case{600.5, true}}) {
        BotLedger ledger;
        ledger.Observe(SightOf({1, 1, 0, 0, false, true}), 100);
        ledger.Observe(SightOf({1, 1, 0, 0, false, true}), 100 + c.fightFor);
        ledger.Observe(SightOf({1, 2, 0, 0}), 100 + c.fightFor + 1);
        EXPECT_EQ(Summary(ledger, 0)["stuck"], c.stuck) << c.fightFor;
    }
}

}  // namespace
}  // namespace th
