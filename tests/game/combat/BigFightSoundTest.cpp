// A thousand raiders against two hundred soldiers ask for far more sound than can be heard: the
// budget keeps it to 24 effects at once and four starts of a kind in any tenth of a second.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/combat/BigFight.h"

namespace th {
namespace {

TEST(BigFightSound, TheBudgetHoldsThroughAThousandRaidersFight) {
    TestEngine t;
    BigFight fight(t, -32);
    for (int frame = 0; frame < 480; ++frame) {
        fight.Step();
    }

    std::istringstream log(t.SoundLog());
    std::map<std::string, std::vector<double>> starts;
    int loudest = 0;
    int capped = 0;  // starts that came as the fourth of their kind within a tenth of a second
    for (std::string text; std::getline(log, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        if (!line.contains("sound")) {
            continue;
        }
        const int voices = line["voices"];
        EXPECT_LE(voices, 24) << text;
        loudest = std::max(loudest, voices);
        std::vector<double>& times = starts[line["sound"].get<std::string>()];
        times.push_back(line["t"]);
        if (times.size() > 4) {
            EXPECT_GE(times.back() - times[times.size() - 5], 0.1 - 1e-6) << text;
        }
        if (times.size() >= 4 && times.back() - times[times.size() - 4] < 0.1) {
            ++capped;
        }
    }
    EXPECT_EQ(loudest, 24) << "the fight fills the budget";
    EXPECT_GT(capped, 10) << "and a kind is often held back";
    for (const char* kind : {"raider_hit", "raider_death", "soldier_death"}) {
        EXPECT_FALSE(starts[kind].empty()) << kind;
    }
}

}  // namespace
}  // namespace th
