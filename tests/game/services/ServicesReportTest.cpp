/*
 * Steps an advertising module into a known state, takes the game's report and reads single members
 * back by their path of keys. The readers turn a missing or wrongly typed member into a fixed
 * fallback, so a failed check prints a value instead of crashing. One test takes a report before
 * and another after a rewarded show, because the counts and the timer move with the frames
 * between. The other test covers a module with no controllers and an engine that has no module of
 * its own.
 */
#include "game/services/ServicesReport.h"

#include <gtest/gtest.h>

#include "game/services/AdsFixtures.h"
#include "platform/core/Report.h"

namespace th {
namespace {

// The member at a path of keys, or null.
const Report* At(const Report& report, std::initializer_list<std::string_view> path) {
    const Report* at = &report;
    for (std::string_view key : path) {
        // Once a key is missing the pointer stays null for the rest of the path. An empty path
        // gives the report itself.
        at = at ? at->Find(key) : nullptr;
    }
    return at;
}

std::string Text(const Report& report, std::initializer_list<std::string_view> path) {
    const Report* at = At(report, path);
    return at && at->AsText() ? *at->AsText() : "(none)";
}

std::int64_t Int(const Report& report, std::initializer_list<std::string_view> path) {
    const Report* at = At(report, path);
    // -1 keeps a missing member apart from a true count of 0.
    return at && at->AsInt() ? *at->AsInt() : -1;
}

bool Bool(const Report& report, std::initializer_list<std::string_view> path) {
    const Report* at = At(report, path);
    // Missing, of another type and false all read as false.
    return at && at->AsBool() && *at->AsBool();
}

TEST(ServicesReport, TheDumpShowsReadinessCooldownRetriesLoadsAndTheLastShowsOutcome) {
    AdsWorld w("\"adsCooldown\": 10");
    // Still on its way when Load steps, so the failure and the rewarded load arrive in the same
    // frame.
    w.network().FailLoad(AdFormat::Interstitial);
    w.Load(AdFormat::Rewarded);
    // With the step inside Load this makes 32 frames, 0.5 s. The retry is due 2 s after the
    // failure, so only one interstitial load is counted yet.
    w.Step(31);
    Report report = w.t.GameReport();
    EXPECT_FALSE(Bool(report, {"ads", "interstitialReady"}));
    EXPECT_TRUE(Bool(report, {"ads", "rewardReady"}));
    EXPECT_FALSE(Bool(report, {"ads", "cooldownOpen"}));
    EXPECT_EQ(*At(report, {"ads", "cooldownTimer"})->AsReal(), 0.5);
    EXPECT_EQ(Int(report, {"ads", "interstitialRetry"}), 1);
    EXPECT_EQ(Int(report, {"ads", "rewardRetry"}), 0);
    EXPECT_EQ(Int(report, {"ads", "loadsRequested", "interstitial"}), 1);
    EXPECT_EQ(Int(report, {"ads", "loadsRequested", "reward"}), 1);
    EXPECT_TRUE(At(report, {"ads", "lastOutcome"})->IsNull()) << "nothing shown yet";

    w.module().ShowReward("player_revive");
    w.network().Display(AdFormat::Rewarded);
    w.network().Hide(AdFormat::Rewarded);
    // The show zeroed the timer, so it reads 100/64 s. Since creation 132 frames have passed, and
    // the retry fell due 128 frames after the first.
    w.Step(100);
    report = w.t.GameReport();
    EXPECT_EQ(*At(report, {"ads", "cooldownTimer"})->AsReal(), 100.0 / 64) << "the rewarded ad restarted it";
    EXPECT_EQ(Int(report, {"ads", "loadsRequested", "interstitial"}), 2) << "the retry after 2 s";
    EXPECT_EQ(Int(report, {"ads", "loadsRequested", "reward"}), 2) << "the reload after the show";
    EXPECT_EQ(Text(report, {"ads", "lastOutcome", "placement"}), "player_revive");
    EXPECT_EQ(Text(report, {"ads", "lastOutcome", "type"}), "reward");
    EXPECT_EQ(Text(report, {"ads", "lastOutcome", "available"}), "SUCCES");
    EXPECT_EQ(Text(report, {"ads", "lastOutcome", "started"}), "START");
    // Closed without a reward or a click.
    EXPECT_EQ(Text(report, {"ads", "lastOutcome", "watch"}), "CANCELED");
}

TEST(ServicesReport, AModuleWithoutControllersShowsNoRetriesAndASceneWithoutOneAddsNothing) {
    TestEngine t;
    t.Load(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsModule"}]}]})");
    Report report = t.GameReport();
    // Null says that there is no controller, where 0 would say one without failures.
    EXPECT_TRUE(At(report, {"ads", "interstitialRetry"})->IsNull());
    EXPECT_TRUE(At(report, {"ads", "rewardRetry"})->IsNull());
    EXPECT_EQ(Int(report, {"ads", "loadsRequested", "reward"}), 0);
    EXPECT_FALSE(Bool(report, {"ads", "rewardReady"}));

    // The first engine is still alive here, so a live module exists while this one reports.
    TestEngine other;
    other.Load(R"({"objects": [{"name": "Nothing"}]})");
    EXPECT_EQ(other.GameReport().Find("ads"), nullptr) << "the live module belongs to another engine";
}

}  // namespace
}  // namespace th
