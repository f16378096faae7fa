// The real game binary, headless, on a ring of shipped trees: the hero, steered by a script,
// chops his way round, the pieces throw their wood and gold, he collects what lands in his way
// and the trees grow back, all read from outside through the state dump and the debug log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace th {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float kHeroSpeed = 5;  // the shipped hero's
constexpr float kCircle = 3;     // inside the ring of radius 4.5, within reach of the trees
constexpr float kCooldown = 8;   // the fixture's trees regrow this long after felling
constexpr int kTrees = 8;
constexpr float kPi = 3.14159265f;

// Joystick directions at frames (60 a second): the hero's walk as legs of direction and length.
class Route {
public:
    void Leg(float x, float z, float length) {
        const float n = std::hypot(x, z);
        Steer(x / n, z / n);
        _frame += static_cast<int>(std::lround(length / kHeroSpeed * 60));
    }
    // Counter-clockwise round the centre, from angle `from` to `to` (radians), a new heading every
    // tenth of a second.
    void Circle(float from, float to) {
        const float turn = kHeroSpeed / kCircle * 0.1f;
        for (float a = from; a + turn <= to; a += turn) {
            const float mid = a + turn / 2;
            Steer(-std::sin(mid), std::cos(mid));
            _frame += 6;
        }
    }
    void Stop() { Steer(0, 0); }
    std::string Text() const { return Json{{"events", _events}}.dump(); }

private:
    void Steer(float x, float z) {
        _events.push_back({{"frame", _frame}, {"type", "joystick"}, {"x", x}, {"y", z}});
    }
    int _frame = 1;
    Json _events = Json::array();
};

// Eight laps inside the ring from (3, 0, 0); out through the gap at 45 degrees into the land
// north-east of the ring, where every throw goes, and across it in lanes two units apart; back
// to the circle and round again while the felled trees grow back.
std::string HeroWalk() {
    Route route;
    route.Circle(0, 16 * kPi + kPi / 4);
    route.Leg(1, 1, 5.5f);  // to about (6, 6)
    route.Leg(-1, 0, 4);
    for (int lane = 0; lane < 5; ++lane) {
        route.Leg(lane % 2 == 0 ? 1 : -1, 0, 12);
        if (lane < 4) {
            route.Leg(0, 1, 2);
        }
    }
    route.Leg(-1, -1, std::hypot(14 - 2.12f, 14 - 2.12f));
    route.Circle(kPi / 4, kPi / 4 + 25 * kHeroSpeed / kCircle);
    route.Stop();
    return route.Text();
}

std::string ReadText(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// What one shipped coin is worth.
int CoinWorth() {
    const Json templates = Json::parse(ReadText(TH_SOURCE_DIR "/assets/templates/forest.json"));
    for (const Json& component : templates["templates"]["coin"]["components"]) {
        if (component["type"] == "GoldMoney") {
            return component["_resCount"].get<int>();
        }
    }
    return 0;
}

struct RingRun {
    int exitCode = -1;
    std::vector<Json> states;
    std::vector<int> woodCredits;  // the "Add wood: N" lines, in order
    int blows = 0;                 // "Take Damage" lines
};

RingRun RunTheRing() {
    const fs::path folder = fs::temp_directory_path() / ("forest-ring-run-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "walk.json") << HeroWalk();
    const std::string command =
        "cd '" + folder.string() +
        "' && '" TH_BINARY "' --headless --scene '" TH_SOURCE_DIR
        "/tests/e2e/fixtures/forest_ring.scene.json' --script walk.json --data-dir data "
        "--dump-state --dump-interval 0.5 --seconds 80 >out.txt 2>err.txt";
    RingRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream out(ReadText(folder / "out.txt"));
    for (std::string line; std::getline(out, line);) {
        run.states.push_back(Json::parse(line));
    }
    std::istringstream err(ReadText(folder / "err.txt"));
    for (std::string line; std::getline(err, line);) {
        if (line.rfind("Add wood: ", 0) == 0) {
            run.woodCredits.push_back(std::stoi(line.substr(10)));
        } else if (line == "Take Damage") {
            ++run.blows;
        } else {
            ADD_FAILURE() << "unexpected log line: " << line;
        }
    }
    fs::remove_all(folder);
    return run;
}

TEST(ForestRingRun, TheHeroChopsTheRingCollectsWhatLandsAndTheTreesGrowBack) {
    const RingRun run = RunTheRing();
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.states.size(), 161u);
    EXPECT_GE(run.blows, 20);

    // Wood rises by exactly the credits the log reports, in their order.
    std::set<int> creditedSoFar{0};
    int total = 0;
    for (int credit : run.woodCredits) {
        EXPECT_GE(credit, 1);
        EXPECT_LE(credit, 3) << "the shipped wood is worth 1 to 3";
        creditedSoFar.insert(total += credit);
    }
    EXPECT_GE(run.woodCredits.size(), 10u);

    // Gold rises by one coin's worth per coin, in this play-through and in the stored gold alike.
    const int worth = CoinWorth();
    ASSERT_GT(worth, 1);

    float firstFelling = -1;
    float firstRegrowth = -1;
    int mostLying = 0;
    int mostFlying = 0;
    int lastFelled = 0;
    int lastWood = 0;
    for (const Json& state : run.states) {
        SCOPED_TRACE(state["time"].dump());
        const Json& game = state["game"];
        const int wood = game["wood"].get<int>();
        EXPECT_GE(wood, lastWood);
        EXPECT_TRUE(creditedSoFar.contains(wood)) << "wood " << wood << " is no sum of the credits logged";
        lastWood = wood;
        const int gold = game["levelMoney"].get<int>();
        EXPECT_EQ(gold % worth, 0);
        EXPECT_EQ(game["totalMoney"].get<int>(), gold);

        const int felled = game["treesFelled"].get<int>();
        EXPECT_EQ(game["treesStanding"].get<int>() + felled, kTrees);
        const float time = state["time"].get<float>();
        if (felled > 0 && firstFelling < 0) {
            firstFelling = time;
        }
        if (felled < lastFelled && firstRegrowth < 0) {
            firstRegrowth = time;
        }
        lastFelled = felled;
        mostLying = std::max(mostLying, game["pickupsLying"].get<int>());
        mostFlying = std::max(mostFlying, game["pickupsFlying"].get<int>());
    }
    const Json& last = run.states.back()["game"];
    EXPECT_EQ(last["wood"].get<int>(), total);
    EXPECT_GE(last["levelMoney"].get<int>(), 2 * worth);
    ASSERT_GE(firstFelling, 0);
    ASSERT_GE(firstRegrowth, 0);
    EXPECT_GE(firstRegrowth, firstFelling + kCooldown - 0.5f) << "no tree is back before its cooldown";
    EXPECT_GT(mostLying, 0);
    EXPECT_GT(mostFlying, 0);

    // Untaken pickups end at rest on the ground or on each other, never through it.
    int resting = 0;
    for (const Json& object : run.states.back()["objects"]) {
        if (object["name"] == "Wood" || object["name"] == "Coin") {
            const float y = object["position"][1].get<float>();
            EXPECT_GE(y, 0) << object.dump();
            EXPECT_LT(y, 1) << object.dump();
            ++resting;
        }
    }
    EXPECT_EQ(resting, last["pickupsLying"].get<int>());
}

}  // namespace
}  // namespace th
