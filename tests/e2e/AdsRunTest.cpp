// The house ad network's faults injected into half-hour runs of the real binary on a small scene
// (tests/e2e/fixtures/ads.scene.json: the advertising module of the shared services template, a
// hero that fells every raider of a wave coming every 30 s), read back from the state dump: the
// retries of failed loads wait 2, 4, ... 64 s, the play-through goes on whatever the ads do, and
// an ad that is never answered holds the run only until it times out. A small scene with the
// barrack's popup shows a rewarded ad holding the world still.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "e2e/HeadlessRun.h"

namespace th {
namespace {

using Json = nlohmann::json;

constexpr const char* kScene = TH_SOURCE_DIR "/tests/e2e/fixtures/ads.scene.json";
constexpr double kDumpInterval = 0.5;
// Both ends of a wait are read off the dump's grid.
constexpr double kReadingError = kDumpInterval + 0.05;

class AdsRunTest : public HeadlessRunTest {
protected:
    AdsRunTest() { WriteScript(Json::array({Click(30, "PlayButton")})); }

    HeadlessOutcome HalfAnHour(const std::string& adFlags) {
        return Run(kScene,
                   "--script script.json --seconds 1800 --analytics-log --dump-interval " +
                       std::to_string(kDumpInterval) + " " + adFlags,
                   false);
    }
};

// The spells of the run in which the game held still behind a full-screen ad. The dump's lines
// are written on the grid of the run's time, while their "time" is the engine's, which stands
// still meanwhile: what the engine is behind the run grows only during a hold.
struct Hold {
    double from;     // run time of the last line before it
    double seconds;  // run time it lasted
};

std::vector<Hold> Holds(const std::vector<Json>& states, double interval) {
    std::vector<Hold> holds;
    double behind = 0;
    bool holding = false;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const double now = static_cast<double>(i) * interval - states[i]["time"].get<double>();
        const bool grew = now > behind + 1e-6;
        if (grew && !holding) {
            holds.push_back({static_cast<double>(i - 1) * interval, 0});
        }
        if (grew) {
            holds.back().seconds += now - behind;
        }
        holding = grew;
        behind = now;
    }
    return holds;
}

struct Retry {
    int attempt;  // failed loads in a row
    double wait;  // seconds from that failure to the next load
};

// Every wait of a unit for its next load after a failure, as the dump shows it: from the line
// where its retry count first reads `attempt` to the line where its load count next grows.
std::vector<Retry> RetryWaits(const std::vector<Json>& states, const char* unit, const char* retryKey) {
    std::vector<Retry> waits;
    int attempt = 0;
    double failedAt = -1;
    int loads = 0;
    for (const Json& state : states) {
        const Json& ads = state["game"]["ads"];
        const double time = state["time"];
        const int nowAttempt = ads[retryKey];
        const int nowLoads = ads["loadsRequested"][unit];
        if (nowLoads > loads && failedAt >= 0) {
            waits.push_back({attempt, time - failedAt});
            failedAt = -1;
        }
        if (nowAttempt != attempt) {
            attempt = nowAttempt;
            failedAt = attempt > 0 ? time : -1;
        }
        loads = nowLoads;
    }
    return waits;
}

double ExpectedWait(int attempt) {
    return std::pow(2.0, std::min(6, attempt));
}

void ExpectTheBackOff(const std::vector<Retry>& waits) {
    for (const Retry& retry : waits) {
        EXPECT_NEAR(retry.wait, ExpectedWait(retry.attempt), kReadingError)
            << "after failure " << retry.attempt;
    }
}

// The play-through went on: a wave won about every half minute, the hero standing, over the
// whole half hour of the run.
void ExpectTheGamePlayedOn(const HeadlessOutcome& run) {
    ASSERT_EQ(run.states.size(), static_cast<std::size_t>(1800 / kDumpInterval) + 1);
    const Json& end = run.states.back();
    EXPECT_GE(end["game"]["wave"].get<int>(), 40);
    EXPECT_EQ(end["game"]["storedLevel"], end["game"]["wave"]);
    for (const Json& state : run.states) {
        EXPECT_EQ(state["game"]["timeScale"], 1) << "at " << state["time"];
    }
}

TEST_F(AdsRunTest, WithEveryLoadFailingTheRetriesWaitTwoToSixtyFourSecondsAndTheGamePlaysOn) {
    const HeadlessOutcome run = HalfAnHour("--ads-fill 0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectTheGamePlayedOn(run);

    for (const auto& [unit, retryKey] :
         {std::pair{"interstitial", "interstitialRetry"}, {"reward", "rewardRetry"}}) {
        SCOPED_TRACE(unit);
        const std::vector<Retry> waits = RetryWaits(run.states, unit, retryKey);
        // 62 s to reach the longest wait, then one retry a minute and the latency.
        ASSERT_GE(waits.size(), 28u);
        for (std::size_t i = 0; i < waits.size(); ++i) {
            EXPECT_EQ(waits[i].attempt, static_cast<int>(i) + 1) << "never reset";
        }
        ExpectTheBackOff(waits);
    }
    for (const Json& state : run.states) {
        const Json& ads = state["game"]["ads"];
        ASSERT_EQ(ads["interstitialReady"], false);
        ASSERT_EQ(ads["rewardReady"], false);
        ASSERT_TRUE(ads["lastOutcome"].is_null()) << "nothing was ever ready, so nothing was shown";
    }
    EXPECT_TRUE(std::none_of(run.events.begin(), run.events.end(),
                             [](const Json& event) { return event["event"] == "ad"; }));
}

TEST_F(AdsRunTest, WithHalfTheLoadsFailingASuccessStartsTheBackOffAgainAndWonWavesShowInterstitials) {
    const HeadlessOutcome run = HalfAnHour("--ads-fill 0.5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectTheGamePlayedOn(run);

    const std::vector<Retry> waits = RetryWaits(run.states, "interstitial", "interstitialRetry");
    ExpectTheBackOff(waits);
    int longest = 0, restarts = 0;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        longest = std::max(longest, waits[i].attempt);
        restarts += i > 0 && waits[i].attempt == 1 ? 1 : 0;
    }
    EXPECT_GE(longest, 3) << "failures in a row wait longer each time";
    EXPECT_GE(restarts, 3) << "after a success the next failure waits 2 s again";

    std::vector<Json> shows;
    for (const Json& event : run.events) {
        if (event["event"] == "ad") {
            shows.push_back(event);
        }
    }
    // A wave is won about every 35 s and the cooldown is a minute: one wave in two at most.
    EXPECT_GE(shows.size(), 10u);
    EXPECT_LE(shows.size(), 30u);
    const std::vector<Hold> holds = Holds(run.states, kDumpInterval);
    EXPECT_EQ(holds.size(), shows.size()) << "the game held still behind every interstitial";
    for (const Hold& hold : holds) {
        EXPECT_NEAR(hold.seconds, 5, kReadingError) << "from " << hold.from;
    }
    for (const Json& show : shows) {
        EXPECT_EQ(show["placement"], "building_level_up");
        EXPECT_EQ(show["adType"], "interstitial");
        EXPECT_EQ(show["available"], "SUCCES") << "only a ready interstitial is asked for";
    }
    const Json& last = run.states.back()["game"]["ads"]["lastOutcome"];
    ASSERT_TRUE(last.is_object());
    EXPECT_EQ(last["placement"], "building_level_up");
    EXPECT_EQ(last["type"], "interstitial");
    std::vector<Json> stored;
    for (Json& event : StoredEvents()) {
        if (event["event"] == "ad") {
            stored.push_back(std::move(event));
        }
    }
    EXPECT_EQ(stored, shows);
}

// An SDK that never answers (the first interstitial hangs): each show holds the run still for
// its length and half a minute more, then counts as failed to display, the unit loads again and
// later waves show interstitials again, which analytics records.
TEST_F(AdsRunTest, AnInterstitialTheNetworkNeverAnswersTimesOutAndTheNextOnesAreShown) {
    constexpr double kInterval = 1;
    const HeadlessOutcome run = Run(kScene,
                                    "--script script.json --seconds 3600 --dump-interval 1 --ads-fill 1 "
                                    "--ads-display-fail 0 --ads-watch never --analytics-log",
                                    false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<Json> shows;
    for (const Json& event : run.events) {
        if (event["event"] == "ad") {
            shows.push_back(event);
        }
    }
    ASSERT_GE(shows.size(), 10u) << "interstitials go on after the first timed out";
    for (const Json& show : shows) {
        EXPECT_EQ(show["adType"], "interstitial");
        EXPECT_EQ(show["available"], "SUCCES");
        EXPECT_EQ(show["started"], "FAIL") << "loaded, never displayed";
    }
    std::vector<Hold> holds = Holds(run.states, kInterval);
    ASSERT_FALSE(holds.empty());
    if (holds.back().from + holds.back().seconds > 3600 - kInterval) {
        holds.pop_back();  // the run ended behind it
    }
    EXPECT_EQ(holds.size(), shows.size());
    for (const Hold& hold : holds) {
        EXPECT_NEAR(hold.seconds, 5 + 30, kInterval) << "from " << hold.from;
    }
    const Json& end = run.states.back();
    EXPECT_EQ(end["game"]["timeScale"], 1);
    EXPECT_GE(end["game"]["wave"].get<int>(), 50) << "the waves went on between the shows";
    EXPECT_EQ(end["game"]["ads"]["rewardReady"], true) << "the rewarded unit is untouched";
    ASSERT_EQ(run.states.size(), 3601u);
    EXPECT_NEAR(end["gameTime"].get<double>(), 3600 - 35 * static_cast<double>(shows.size()), 35)
        << "the game time played is the run less the time held";
}

constexpr const char* kRewardScene = TH_SOURCE_DIR "/tests/e2e/fixtures/reward.scene.json";

// The hero stands in the barrack's zone with no wood: he watches the ad of the upgrade. The
// world holds still for the ad's 15 s, as in a window, and the level comes after it.
TEST_F(AdsRunTest, ARewardedAdHoldsTheWorldStillForItsLengthAndItsRewardReachesTheBuilding) {
    constexpr double kInterval = 0.25;
    WriteScript(Json::array({Click(180, "AdUpgradeButton")}));
    const HeadlessOutcome run = Run(kRewardScene,
                                    "--script script.json --seconds 25 --dump-interval 0.25 --ads-fill 1 "
                                    "--ads-display-fail 0 --analytics-log");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Hold> holds = Holds(run.states, kInterval);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_NEAR(holds[0].from, 3, kInterval);
    EXPECT_NEAR(holds[0].seconds, 15, kInterval);
    const auto held = static_cast<std::size_t>(holds[0].from / kInterval);
    for (std::size_t i = held; i <= held + 15 / kInterval; ++i) {
        EXPECT_EQ(run.states[i]["objects"], run.states[held]["objects"]) << "nothing moved at " << i;
        EXPECT_EQ(run.states[i]["game"]["buildings"]["Barrack"]["level"], 1);
    }
    const Json& end = run.states.back()["game"];
    EXPECT_EQ(end["buildings"]["Barrack"]["level"], 2);
    EXPECT_EQ(end["wood"], 0);
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0]["placement"], "fort_level_up");
    EXPECT_EQ(run.events[0]["watch"], "WATCHED");
    EXPECT_NEAR(run.states.back()["gameTime"].get<double>(), 25 - 15, 0.05);
}

}  // namespace
}  // namespace th
