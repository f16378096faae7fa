// The house ad network's faults injected into half-hour runs of the real binary on a small scene
// (tests/e2e/fixtures/ads.scene.json: the advertising module of the shared services template, a
// hero that fells every raider of a wave coming every 30 s), read back from the state dump: the
// retries of failed loads wait 2, 4, ... 64 s, the play-through goes on whatever the ads do, and
// an ad that is never answered holds nothing up.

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

// The play-through went on: a wave won about every half minute, the hero standing.
void ExpectTheGamePlayedOn(const HeadlessOutcome& run) {
    ASSERT_FALSE(run.states.empty());
    const Json& end = run.states.back();
    EXPECT_EQ(end["time"], 1800);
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

TEST_F(AdsRunTest, AnInterstitialTheNetworkNeverAnswersHoldsUpNothing) {
    const HeadlessOutcome run = Run(kScene,
                                    "--script script.json --seconds 300 --dump-interval 5 --ads-fill 1 "
                                    "--ads-watch never --analytics-log",
                                    false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto shown = std::find_if(run.states.begin(), run.states.end(), [](const Json& state) {
        return !state["game"]["ads"]["lastOutcome"].is_null();
    });
    ASSERT_NE(shown, run.states.end());
    const Json& outcome = (*shown)["game"]["ads"]["lastOutcome"];
    EXPECT_EQ(outcome["available"], "SUCCES");
    EXPECT_EQ(outcome["started"], "DEFAULT_VALUE") << "never displayed";
    const int waveAtTheShow = (*shown)["game"]["wave"];

    const Json& end = run.states.back()["game"];
    EXPECT_GE(end["wave"].get<int>(), waveAtTheShow + 5) << "the waves went on";
    EXPECT_EQ(end["timeScale"], 1);
    EXPECT_EQ(end["ads"]["lastOutcome"], outcome) << "the show never ended";
    EXPECT_EQ(end["ads"]["rewardReady"], true) << "the rewarded unit is untouched";
    EXPECT_TRUE(std::none_of(run.events.begin(), run.events.end(),
                             [](const Json& event) { return event["event"] == "ad"; }));
}

}  // namespace
}  // namespace th
