// The shipped level through the real binary: the bot plays its first waves, and its summary
// line is held against what the game itself reported along the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/HeadlessRun.h"

namespace th {
namespace {

using Json = nlohmann::json;

constexpr const char* kLevel = TH_SOURCE_DIR "/assets/scenes/level.scene.json";

using LevelRunTest = HeadlessRunTest;

// The bot's summary among the lines that are not state lines.
Json Summary(const HeadlessOutcome& run) {
    for (const Json& line : run.events) {
        if (line.contains("summary")) {
            return line["summary"];
        }
    }
    return nullptr;
}

TEST_F(LevelRunTest, TheBotWinsTheFirstThreeWavesAndItsSummaryAgreesWithTheGame) {
    const HeadlessOutcome run = Run(kLevel, "--autoplay --seed 1 --seconds 300 --dump-interval 1", false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json summary = Summary(run);
    ASSERT_TRUE(summary.is_object()) << "the bot writes its summary at the end of the run";
    std::vector<std::string> keys;
    for (const auto& [key, value] : summary.items()) {
        keys.push_back(key);
    }
    std::vector<std::string> named{"wavesWon",     "bestRun",   "deaths",       "resurrections", "restarts",
                                   "woodGathered", "woodSpent", "goldGathered", "goldSpent",     "buildings",
                                   "stuck",        "gameTime",  "runTime"};
    std::sort(named.begin(), named.end());
    EXPECT_EQ(keys, named) << "the keys, no more and no fewer";

    EXPECT_GE(summary["wavesWon"], 3);
    EXPECT_EQ(summary["bestRun"], summary["wavesWon"]) << "one play-through";
    EXPECT_EQ(summary["restarts"], 0);
    EXPECT_EQ(summary["stuck"], false);
    EXPECT_GE(summary["buildings"]["Barrack"], 1);
    EXPECT_GE(summary["buildings"]["Fort"], 1);

    // The waves the bot counts are the ones the game reports won, one after the other, each
    // raising the stored level.
    ASSERT_EQ(run.states.size(), 301u) << "a line a second of the run";
    const Json& end = run.states.back()["game"];
    // Behind the ads the game held still: the time played is the game's, short of the run.
    EXPECT_EQ(summary["gameTime"], run.states.back()["gameTime"]);
    EXPECT_LT(summary["gameTime"].get<double>(), 300);
    EXPECT_GT(summary["gameTime"].get<double>(), 200);
    int wave = 1;
    for (const Json& state : run.states) {
        const int now = state["game"]["wave"];
        EXPECT_TRUE(now == wave || now == wave + 1) << "wave " << wave << " then " << now;
        wave = now;
    }
    EXPECT_EQ(end["wave"], 1 + summary["wavesWon"].get<int>());
    EXPECT_EQ(end["storedLevel"], 1 + summary["wavesWon"].get<int>());

    // From an empty save folder, what came in less what went out is what the game holds.
    EXPECT_GT(summary["woodSpent"], 0);
    EXPECT_EQ(summary["woodGathered"].get<int>() - summary["woodSpent"].get<int>(), end["wood"]);
    EXPECT_EQ(summary["goldGathered"].get<int>() - summary["goldSpent"].get<int>(), end["totalMoney"]);
    for (const auto& [name, level] : summary["buildings"].items()) {
        EXPECT_EQ(level, end["buildings"][name]["level"]) << name;
    }
}

// A newcomer's first minute, as input events (tests/e2e/fixtures/newcomer.script.json): Play,
// walk up to the tree the first hint points at and chop it, walk over the wood it threw (clear
// of the shop's plot), into the barrack's plot, then wait for the first wave.
TEST_F(LevelRunTest, ANewcomerChopsTenWoodAndBuildsTheBarrackBeforeTheFirstWave) {
    const HeadlessOutcome run = Run(kLevel,
                                    "--seed 1 --seconds 64 --dump-interval 0.5 --script " TH_SOURCE_DIR
                                    "/tests/e2e/fixtures/newcomer.script.json",
                                    false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("script:"), std::string::npos) << "every scripted click reached its button";
    auto first = [&](auto test) -> const Json* {
        for (const Json& state : run.states) {
            if (test(state["game"])) {
                return &state;
            }
        }
        return nullptr;
    };
    const Json* started = first([](const Json& g) { return g["started"] == true; });
    ASSERT_TRUE(started);
    EXPECT_EQ((*started)["game"]["tutorialQuest"], 0);

    const Json* tenWood = first([](const Json& g) { return g["wood"] >= 10; });
    ASSERT_TRUE(tenWood) << "the chopped wood reached the hero";
    EXPECT_EQ((*tenWood)["game"]["buildings"]["Barrack"]["level"], 0);

    const Json* built = first([](const Json& g) { return g["buildings"]["Barrack"]["level"] == 1; });
    ASSERT_TRUE(built);
    EXPECT_LT((*built)["gameTime"].get<double>(), 60) << "the first build comes within a minute";
    EXPECT_LT((*built)["game"]["wood"].get<int>(), (*tenWood)["game"]["wood"].get<int>()) << "paid in wood";

    const Json* wave = first([](const Json& g) { return g["fight"] == true; });
    ASSERT_TRUE(wave) << "the first wave starts when the countdown runs out";
    EXPECT_EQ((*wave)["game"]["wave"], 1);
    EXPECT_EQ((*wave)["game"]["buildings"]["Barrack"]["level"], 1);
    EXPECT_EQ((*wave)["game"]["tutorialQuest"], 2);
}

}  // namespace
}  // namespace th
