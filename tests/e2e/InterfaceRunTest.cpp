// The interface fixture scene (every interface template placed) through the real binary, read
// back from the state dump: a drag that starts on the start popup walks nobody, the play
// button, the display's texts, the hero's defeat popup with the buttons a player could press,
// and the gold resurrection that pays for itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/HeadlessRun.h"

namespace th {
namespace {

using Json = nlohmann::json;

constexpr const char* kScene = TH_SOURCE_DIR "/tests/game/ui/fixtures/interface.scene.json";

Json Drag(int frame, std::vector<float> from, std::vector<float> to) {
    return {{"frame", frame}, {"type", "drag"}, {"from", from}, {"to", to}, {"frames", 40}};
}

// The dump line written at `frame` (one every 15 frames).
const Json& At(const std::vector<Json>& states, int frame) {
    return states.at(static_cast<std::size_t>(frame / 15));
}

Json HeroOf(const Json& state) {
    for (const Json& object : state["objects"]) {
        if (object["name"] == "Hero") {
            return object["position"];
        }
    }
    return nullptr;
}

TEST_F(HeadlessRunTest, TheInterfaceFixturePlaysThroughItsPopupsAndReportsWhatTheyShow) {
    // A first run stores a thousand gold coins for the second to find (the debug key M).
    WriteScript(Json::array({Key(2, "M")}));
    const HeadlessOutcome first = Run(kScene, "--script script.json --frames 5 --debug-keys");
    ASSERT_EQ(first.exitCode, 0) << first.err;

    Json events = {Drag(10, {270, 480}, {270, 300}), Click(90, "PlayButton"),
                   Drag(120, {270, 700}, {270, 500})};
    // The debug key costs the hero a hit point a press; he regains one a second.
    for (int frame = 210; frame < 340; ++frame) {
        events.push_back(Key(frame, "Space"));
    }
    events.push_back(Click(420, "ReviveButton"));
    WriteScript(events);
    const HeadlessOutcome run =
        Run(kScene, "--script script.json --frames 480 --dump-interval 0.25 --ads-fill 0 --debug-keys");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json>& states = run.states;
    ASSERT_EQ(states.size(), 33u);

    const Json& waiting = At(states, 60)["game"];
    EXPECT_EQ(waiting["buttons"], Json::parse(R"(["PlayButton"])"));
    EXPECT_EQ(waiting["tutorialQuest"], 0);
    EXPECT_EQ(HeroOf(At(states, 60)), HeroOf(states[0])) << "the drag on the popup's panel walked him";

    const Json& playing = At(states, 165);
    EXPECT_EQ(playing["game"]["started"], true);
    EXPECT_GT(std::abs(HeroOf(playing)[2].get<double>() - HeroOf(states[0])[2].get<double>()), 1.0)
        << "a drag off the panels walks him";
    EXPECT_EQ(playing["game"]["hud"]["wave"], "1");
    EXPECT_EQ(playing["game"]["hud"]["countdown"], "00:44");
    EXPECT_EQ(playing["game"]["hud"]["wood"], "0");

    const Json& fallen = At(states, 405)["game"];
    EXPECT_EQ(fallen["timeScale"], 0);
    EXPECT_EQ(fallen["openPopups"], Json::parse(R"(["HintWood", "YouDiePopup"])"))
        << "the first quest's hint too";
    EXPECT_EQ(fallen["buttons"], Json::parse(R"(["ReviveButton", "RestartButton"])")) << "no ad to watch";
    EXPECT_EQ(fallen["hud"]["gold"], "1000");

    const Json& end = states.back()["game"];
    EXPECT_EQ(end["timeScale"], 1);
    EXPECT_EQ(end["openPopups"], Json::parse(R"(["HintWood"])"));
    EXPECT_EQ(end["hud"]["gold"], "950") << "the resurrection's price";
    EXPECT_EQ(end["totalMoney"], 950);
    const Json& hero = end["characters"].back();
    EXPECT_EQ(hero["name"], "Hero");
    EXPECT_EQ(hero["dead"], false);
}

}  // namespace
}  // namespace th
