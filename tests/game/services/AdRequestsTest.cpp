// The game's two interstitial requests, a building's level-up and a won wave, through the real
// advertising module over the scripted network.

#include <gtest/gtest.h>

#include "game/base/Building.h"
#include "game/flow/FlowFixtures.h"
#include "game/services/AdsInterstitial.h"
#include "game/services/AdsModule.h"

namespace th {
namespace {

// Starts with a comma because it is appended to the objects of the flow scene. The module finds
// its two controllers through the "@ads/..." references, and the 5 s cooldown is what the times in
// kRequests are chosen around.
constexpr const char* kAds = R"(, {"id": "ads", "name": "Ads", "components": [
    {"type": "AdsInterstitial"}, {"type": "AdsReward"},
    {"type": "AdsModule", "interstitial": "@ads/AdsInterstitial", "reward": "@ads/AdsReward", "adsCooldown": 5}]})";

int Interstitials(FlowWorld& w) {
    return w.t.Ads().ShowCount(AdFormat::Interstitial);
}

struct RequestCase {
    const char* what;
    bool loaded;
    float secondsAfterStart;
    int shows;
};

// With a cooldown of 5 s, a request 5.5 s after the start finds it open and one at 2 s finds it
// closed. The last row is past the cooldown, so only the missing ad can hold the show back.
const RequestCase kRequests[] = {
    {"ready, past the cooldown", true, 5.5f, 1},
    {"ready, within the cooldown", true, 2, 0},
    {"nothing loaded", false, 5.5f, 0},
};

void Prepare(FlowWorld& w, const RequestCase& row) {
    if (row.loaded) {
        // Sent ahead of the frames stepped below, so the controller has heard of the ad before the
        // request is made.
        w.t.Ads().CompleteLoad(AdFormat::Interstitial);
    }
    w.Start();
    w.StepSeconds(row.secondsAfterStart);
}

TEST(AdRequests, ABuildingLevelUpAsksForAnInterstitialWhenOneIsReadyAndTheCooldownAllows) {
    for (const RequestCase& row : kRequests) {
        SCOPED_TRACE(row.what);
        FlowWorld w(FlowScene().With(kAds));
        Prepare(w, row);
        w.t.Get<Building>("Barrack").LevelUp(false);
        EXPECT_EQ(Interstitials(w), row.shows);
        if (row.shows) {
            EXPECT_EQ(AdsModule::instance->interstitial->GetOutcome().placement, "building_level_up");
        }
    }
}

TEST(AdRequests, AWonWaveAsksForAnInterstitialWhenOneIsReadyAndTheCooldownAllows) {
    for (const RequestCase& row : kRequests) {
        SCOPED_TRACE(row.what);
        FlowWorld w(FlowScene().With(kAds));
        Prepare(w, row);
        // The extra second does not change the rows: the early one asks at about 3 s, still short
        // of 5.
        w.WinWave();  // a second and two frames more
        ASSERT_EQ(w.controller().GetWaveNumber(), 2);
        EXPECT_EQ(Interstitials(w), row.shows);
        if (row.shows) {
            // A won wave uses the same placement text as a level-up, so the two requests can't be
            // told apart by it.
            EXPECT_EQ(AdsModule::instance->interstitial->GetOutcome().placement, "building_level_up");
        }
    }
}

// Levels a building up in its own frame step, which comes after the game controller's.
class LevelUpInTheFrame final : public Component {
public:
    Ref<Building> building;
    void OnFrame() override {
        if (building) {
            building->LevelUp(false);
            // Dropping the reference makes this happen once; otherwise the building would rise a
            // level on each frame.
            building = nullptr;
        }
    }
};

TEST(AdRequests, ALevelUpInTheFrameOfAWonWaveGetsNoSecondInterstitial) {
    FlowWorld w(FlowScene().With(kAds));
    w.t.Ads().CompleteLoad(AdFormat::Interstitial);
    w.Start();
    w.StepSeconds(5.5f);
    auto& levelUp = w.t.engine.CreateObject("LevelUp").AddComponent<LevelUpInTheFrame>();
    w.Step();  // its first frame comes before the building is handed over
    Building& barrack = w.t.Get<Building>("Barrack");
    const int level = barrack.GetLevel();
    // Handed over last, so that the level-up falls within the frames that WinWave steps.
    levelUp.building = &barrack;
    w.WinWave();
    EXPECT_EQ(w.controller().GetWaveNumber(), 2);
    // Shows that the level-up did take place, so the single interstitial below is not due to a
    // request that was missed.
    EXPECT_EQ(barrack.GetLevel(), level + 1);
    EXPECT_EQ(Interstitials(w), 1);
}

}  // namespace
}  // namespace th
