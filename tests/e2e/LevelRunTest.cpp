// The shipped level through the real binary: the bot plays its first waves, and its summary
// line is held against what the game itself reported along the way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace th {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kLevel = TH_SOURCE_DIR "/assets/scenes/level.scene.json";

struct Outcome {
    int exitCode = -1;
    std::vector<Json> states;        // the state dump, in order
    nlohmann::ordered_json summary;  // the bot's summary in its own order, when there is one
    std::string err;
};

class LevelRunTest : public ::testing::Test {
protected:
    LevelRunTest() { fs::create_directories(_folder); }
    ~LevelRunTest() override { fs::remove_all(_folder); }

    // Runs the binary headless on the level, from the test's own folder, with the data in "data".
    Outcome Timberhold(const std::string& args) {
        const std::string command = "cd '" + _folder.string() + "' && '" TH_BINARY "' --headless --scene '" +
                                    kLevel + "' --data-dir data " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        Outcome run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream out(_folder / "out.txt");
        for (std::string line; std::getline(out, line);) {
            Json json = Json::parse(line);
            if (json.contains("summary")) {
                run.summary = nlohmann::ordered_json::parse(line)["summary"];
            } else {
                run.states.push_back(std::move(json));
            }
        }
        std::ostringstream err;
        err << std::ifstream(_folder / "err.txt").rdbuf();
        run.err = err.str();
        return run;
    }

private:
    fs::path _folder =
        fs::temp_directory_path() / ("level-run-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(LevelRunTest, TheBotWinsTheFirstThreeWavesAndItsSummaryAgreesWithTheGame) {
    const Outcome run = Timberhold("--autoplay --seed 1 --seconds 300 --dump-state --dump-interval 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(run.summary.is_object()) << "the bot writes its summary at the end of the run";
    std::vector<std::string> keys;
    for (const auto& [key, value] : run.summary.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"wavesWon", "bestRun", "deaths", "resurrections", "restarts",
                                              "woodGathered", "woodSpent", "goldGathered", "goldSpent",
                                              "buildings", "stuck", "gameTime", "runTime"}));

    const nlohmann::ordered_json& summary = run.summary;
    EXPECT_GE(summary["wavesWon"], 3);
    EXPECT_EQ(summary["bestRun"], summary["wavesWon"]) << "one play-through";
    EXPECT_EQ(summary["restarts"], 0);
    EXPECT_EQ(summary["stuck"], false);
    EXPECT_EQ(summary["gameTime"], 300);
    EXPECT_GE(summary["buildings"]["Barrack"], 1);
    EXPECT_GE(summary["buildings"]["Fort"], 1);

    // Every wave won is a fight the game reported, and the stored level rose with each.
    ASSERT_FALSE(run.states.empty());
    const Json& end = run.states.back()["game"];
    int fights = 0;
    bool wasFight = false;
    for (const Json& state : run.states) {
        const bool fight = state["game"]["fight"];
        fights += fight && !wasFight ? 1 : 0;
        wasFight = fight;
    }
    EXPECT_GE(fights, summary["wavesWon"].get<int>());
    EXPECT_EQ(end["storedLevel"], 1 + summary["wavesWon"].get<int>());
    EXPECT_EQ(end["wave"], 1 + summary["wavesWon"].get<int>());

    // From an empty save folder, what came in less what went out is what the game holds.
    EXPECT_GT(summary["woodSpent"], 0);
    EXPECT_EQ(summary["woodGathered"].get<int>() - summary["woodSpent"].get<int>(), end["wood"]);
    EXPECT_EQ(summary["goldGathered"].get<int>() - summary["goldSpent"].get<int>(), end["totalMoney"]);
    for (const auto& [name, level] : summary["buildings"].items()) {
        EXPECT_EQ(level, end["buildings"][name]["level"]) << name;
    }
}

}  // namespace
}  // namespace th
