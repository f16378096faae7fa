// A play-through of the small flow scene (tests/e2e/fixtures) through the real binary, read back
// from its state dump and analytics lines: start button, countdown, fight, a won wave, the hero
// killed by the debug key, the defeat popup and its restart; then a second process on the same
// data folder; then fifty scripted restarts in one process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/HeadlessRun.h"

namespace th {
namespace {

using Json = nlohmann::json;

constexpr const char* kScene = TH_SOURCE_DIR "/tests/e2e/fixtures/flow.scene.json";

class FlowRunTest : public HeadlessRunTest {
protected:
    HeadlessOutcome Timberhold(const std::string& args) { return Run(kScene, args); }
};

// The first state line from `from` on for which `test` holds, or null.
template <class Test>
const Json* FirstState(const std::vector<Json>& states, std::size_t from, Test test) {
    for (std::size_t i = from; i < states.size(); ++i) {
        if (test(states[i]["game"])) {
            return &states[i];
        }
    }
    return nullptr;
}

TEST_F(FlowRunTest, APlayThroughFromTheStartButtonToTheRestartAndTheNextRunReadsWhatItStored) {
    // The countdown is 3 s; the wave's four one-hit raiders walk into the hero's axe; M adds
    // stored gold; Space three times kills the three-hit-point hero; the restart reloads.
    WriteScript({Click(30, "PlayButton"), Key(540, "M"), Key(560, "Space"), Key(561, "Space"),
                 Key(562, "Space"), Click(600, "RestartButton")});
    const HeadlessOutcome run =
        Timberhold("--script script.json --seconds 12 --dump-interval 0.25 --analytics-log --debug-keys");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json>& states = run.states;
    ASSERT_EQ(states.size(), 49u);
    EXPECT_EQ(states[1]["game"]["started"], false);
    EXPECT_EQ(states[1]["game"]["countdown"], 3);
    EXPECT_EQ(states[1]["game"]["openPopups"], Json::parse(R"(["StartPopup"])"));
    EXPECT_THAT(run.err, testing::HasSubstr("Start Game"));

    // The countdown falls from the scene's value, frame by frame, until the fight.
    const Json* started = FirstState(states, 0, [](const Json& g) { return g["started"] == true; });
    ASSERT_TRUE(started);
    EXPECT_EQ(started->at("game")["openPopups"], Json::array()) << "the play button closed the start popup";
    double last = 3;
    std::size_t i = &*started - states.data();
    for (; states[i]["game"]["fight"] == false; ++i) {
        const double countdown = states[i]["game"]["countdown"];
        EXPECT_LT(countdown, last);
        last = countdown;
    }
    // Started at frame 30: the countdown runs out about frame 210, 3.5 s into the run.
    EXPECT_GE(states[i]["time"].get<double>(), 3.5);
    EXPECT_LE(states[i]["time"].get<double>(), 3.75);
    EXPECT_EQ(states[i]["game"]["countdown"], 0);

    const Json* won = FirstState(states, i, [](const Json& g) { return g["wave"] == 2; });
    ASSERT_TRUE(won);
    EXPECT_EQ(won->at("game")["fight"], false);
    EXPECT_EQ(won->at("game")["storedLevel"], 2);
    EXPECT_GT(won->at("game")["countdown"].get<double>(), 29.7) << "3 s - 3 clamped up to 30";

    const Json* fallen = FirstState(states, 0, [](const Json& g) {
        return std::find(g["openPopups"].begin(), g["openPopups"].end(), "YouDiePopup") !=
               g["openPopups"].end();
    });
    ASSERT_TRUE(fallen);
    EXPECT_EQ(fallen->at("game")["characters"][0], Json::parse(R"({"name": "Hero", "hp": 0, "dead": true})"));

    const Json& end = states.back()["game"];
    EXPECT_EQ(end["started"], false);
    EXPECT_EQ(end["wave"], 1);
    EXPECT_EQ(end["countdown"], 3);
    EXPECT_EQ(end["storedLevel"], 2);
    EXPECT_EQ(end["totalMoney"], 1000);
    EXPECT_EQ(end["openPopups"], Json::parse(R"(["StartPopup"])"));

    ASSERT_EQ(run.events.size(), 3u);
    EXPECT_EQ(run.events[0]["status"], "start");
    EXPECT_EQ(run.events[0]["progression1"], "Level_1");
    EXPECT_EQ(run.events[1]["status"], "complete");
    EXPECT_EQ(run.events[1]["progression1"], "Level_1");
    EXPECT_EQ(run.events[2]["status"], "fail");
    EXPECT_EQ(run.events[2]["progression1"], "Level_2");
    EXPECT_EQ(StoredEvents(), run.events);

    const HeadlessOutcome next = Timberhold("--frames 1");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    ASSERT_EQ(next.states.size(), 1u);
    EXPECT_EQ(next.states[0]["game"]["storedLevel"], 2) << "loaded with the scene";
    EXPECT_EQ(next.states[0]["game"]["totalMoney"], 1000);
    EXPECT_TRUE(next.events.empty()) << "printed only when asked for";
}

// M stores a thousand gold coins, N deletes what is stored and Space costs the hero a hit point,
// only in a run that asks for the debug keys.
TEST_F(FlowRunTest, TheDebugKeysActOnlyWithTheirFlag) {
    const auto storedGold = [this] {
        const HeadlessOutcome run = Timberhold("--frames 1");
        return run.states.back()["game"]["totalMoney"];
    };
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        const std::string flag = asked ? " --debug-keys" : "";
        WriteScript(Json::array({Key(2, "N")}));
        const HeadlessOutcome cleared = Timberhold("--script script.json --frames 3 --debug-keys");
        ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
        ASSERT_EQ(storedGold(), 0);

        WriteScript({Key(2, "M"), Key(3, "Space")});
        const HeadlessOutcome keys = Timberhold("--script script.json --frames 6 --dump-interval 0.1" + flag);
        ASSERT_EQ(keys.exitCode, 0) << keys.err;
        EXPECT_EQ(keys.states.back()["game"]["characters"][0],
                  Json({{"name", "Hero"}, {"hp", asked ? 2 : 3}, {"dead", false}}));
        EXPECT_EQ(storedGold(), asked ? 1000 : 0);

        WriteScript(Json::array({Key(2, "M")}));
        ASSERT_EQ(Timberhold("--script script.json --frames 3 --debug-keys").exitCode, 0);
        WriteScript(Json::array({Key(2, "N")}));
        const HeadlessOutcome deleting = Timberhold("--script script.json --frames 3" + flag);
        EXPECT_EQ(deleting.err.find("DELETE ALL") != std::string::npos, asked) << deleting.err;
        EXPECT_EQ(storedGold(), asked ? 0 : 1000);
    }
}

// Each cycle of two seconds: play, give up, and the reload a second later; the state line at the
// end of every cycle sees the freshly loaded scene.
TEST_F(FlowRunTest, FiftyRestartsInOneProcessKeepOneOfEachSurvivorAndTheSameScene) {
    constexpr int kCycles = 50;
    constexpr int kCycleFrames = 120;
    Json events = Json::array();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        events.push_back(Click(cycle * kCycleFrames + 10, "PlayButton"));
        events.push_back(Click(cycle * kCycleFrames + 20, "GiveUpButton"));
    }
    WriteScript(events);
    const HeadlessOutcome run = Timberhold("--script script.json --frames " +
                                           std::to_string(kCycles * kCycleFrames) + " --dump-interval 2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), kCycles + 1u);
    const std::size_t objects = run.states[1]["objects"].size();
    for (std::size_t i = 1; i < run.states.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& state = run.states[i];
        int stats = 0, ads = 0;
        for (const Json& object : state["objects"]) {
            stats += object["name"] == "Stats" ? 1 : 0;
            ads += object["name"] == "Ads" ? 1 : 0;
        }
        EXPECT_EQ(stats, 1);
        EXPECT_EQ(ads, 1);
        EXPECT_EQ(state["objects"].size(), objects);
        EXPECT_EQ(state["game"]["started"], false);
        EXPECT_EQ(state["game"]["openPopups"], Json::parse(R"(["StartPopup"])"));
    }
    EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("warning"))) << "every click reached its button";
}

}  // namespace
}  // namespace th
