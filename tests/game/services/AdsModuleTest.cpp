// The advertising module: how it starts the network and its controllers, the banner, the
// cooldown between full-screen ads, and the one live module across scene reloads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/AdsFixtures.h"

namespace th {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr AdFormat kInterstitial = AdFormat::Interstitial;
constexpr AdFormat kRewarded = AdFormat::Rewarded;

// Copies the journal entries from index `from` to the end. An index past the end is clamped and
// gives an empty list instead of an invalid iterator.
std::vector<std::string> JournalFrom(AdsWorld& w, std::size_t from) {
    const std::vector<std::string>& journal = w.network().Journal();
    return {journal.begin() + static_cast<std::ptrdiff_t>(std::min(from, journal.size())), journal.end()};
}

TEST(AdsModule, StartsTheNetworkThenTheInterstitialThenTheRewardedAdThenTheBannerShownOnTheFirstFrame) {
    for (bool isBannerOn : {true, false}) {
        SCOPED_TRACE(isBannerOn ? "banner on" : "banner off");
        AdsWorld w(std::string("\"isBannerOn\": ") + (isBannerOn ? "true" : "false"));
        const AdDeployment& deployment = w.network().Deployment();
        // The match is on order and number as well as text. Each controller registers its
        // listeners before its LoadAd, so no answer to that load can come before someone listens,
        // and the listener for initialisation likewise precedes Initialize. The rewarded ad has
        // one listener more, for the reward.
        std::vector<std::string> expected = {"listen initialised",
                                             "SetSdkKey",
                                             "Initialize",
                                             "listen loaded interstitial",
                                             "listen load failed interstitial",
                                             "listen display failed interstitial",
                                             "listen displayed interstitial",
                                             "listen clicked interstitial",
                                             "listen hidden interstitial",
                                             "LoadAd interstitial " + deployment.interstitialAdUnitId,
                                             "listen loaded rewarded",
                                             "listen load failed rewarded",
                                             "listen display failed rewarded",
                                             "listen displayed rewarded",
                                             "listen clicked rewarded",
                                             "listen hidden rewarded",
                                             "listen reward earned rewarded",
                                             "LoadAd rewarded " + deployment.rewardedAdUnitId};
        // With the banner off the journal must hold no banner entry at all, not even the listener.
        if (isBannerOn) {
            expected.push_back("listen banner loaded");
            expected.push_back("CreateBanner " + deployment.bannerAdUnitId + " bottom centre");
            expected.push_back("SetBannerBackgroundColor " + deployment.bannerAdUnitId + " 0 0 0 1");
        }
        EXPECT_THAT(w.network().Journal(), ElementsAreArray(expected)) << "all at creation";
        EXPECT_EQ(w.network().SdkKey(), deployment.sdkKey);

        // Marks where creation ends, so that what the first frame adds can be looked at alone.
        const std::size_t created = w.network().Journal().size();
        w.Step();
        EXPECT_THAT(JournalFrom(w, created),
                    ElementsAreArray(isBannerOn ? std::vector{"ShowBanner " + deployment.bannerAdUnitId}
                                                : std::vector<std::string>{}));
        // A hundred further frames may add nothing: the total stays one above `created` with the
        // banner on and equal to it with the banner off.
        w.Step(100);
        EXPECT_EQ(w.network().Journal().size(), created + (isBannerOn ? 1 : 0)) << "shown once, never hidden";

        // Full-screen ads work the same either way.
        w.Load(kRewarded);
        ASSERT_TRUE(w.module().IsRewardReady());
        w.module().ShowReward("player_revive");
        w.network().Display(kRewarded);
        w.network().EarnReward();
        // The display and the reward both arrive in this one step. The ad is not closed, since the
        // reward alone ends the show.
        w.Step();
        EXPECT_TRUE(w.module().IsRewardEnd());
        EXPECT_TRUE(w.module().IsRewardWatched());
    }
}

// Shows of the interstitial unit that reached the network.
int Interstitials(AdsWorld& w) {
    return w.network().ShowCount(kInterstitial);
}

// Asks for an interstitial the way the game does: only when one is ready.
void AskForAnInterstitial(AdsWorld& w) {
    // Checks only that an ad is ready. The cooldown is left to the module, which can still drop
    // the request.
    if (w.module().IsInterstitialReady()) {
        w.module().ShowInterstitial("building_level_up");
    }
}

TEST(AdsModule, TheCooldownOpensOnTheFirstFramePastItAndARequestBeforeIsDroppedForGood) {
    AdsWorld w("\"adsCooldown\": 1");
    w.Load(kInterstitial);
    AskForAnInterstitial(w);
    EXPECT_EQ(Interstitials(w), 0) << "within the cooldown after the start";

    // Load has already stepped one frame, so 63 more make 64 and the timer stands at exactly 1.
    // The cooldown opens only when the timer is greater than its length, so at equality the
    // request is still dropped.
    w.Step(63);  // 64 frames of 1/64 s: exactly the cooldown
    EXPECT_EQ(w.module().GetAdsTimer(), 1);
    EXPECT_FALSE(w.module().IsAdsTime());
    AskForAnInterstitial(w);
    EXPECT_EQ(Interstitials(w), 0);

    w.Step();
    EXPECT_TRUE(w.module().IsAdsTime());
    // If the timer kept running it would reach 265/64 here; it must stay at 65/64, the value at
    // which it opened.
    w.Step(200);
    EXPECT_EQ(w.module().GetAdsTimer(), 65.0f / 64) << "an open cooldown holds its timer";
    EXPECT_EQ(Interstitials(w), 0) << "the requests made earlier never come back";
    AskForAnInterstitial(w);
    EXPECT_EQ(Interstitials(w), 1);
    // Showing closes the cooldown and zeroes the timer within the call, as no frame is stepped
    // between.
    EXPECT_FALSE(w.module().IsAdsTime());
    EXPECT_EQ(w.module().GetAdsTimer(), 0);
}

TEST(AdsModule, TheCooldownStandsStillWhileTheTimeScaleIsZero) {
    AdsWorld w("\"adsCooldown\": 1");
    // Half of the cooldown. The thousand frames at scale zero add nothing, the next 32 bring the
    // timer to exactly 1, still closed, and one frame more opens it.
    w.Step(32);
    w.t.SetTimeScale(0);  // a defeat popup is open
    w.Step(1000);
    EXPECT_EQ(w.module().GetAdsTimer(), 0.5f);
    w.t.SetTimeScale(1);
    w.Step(32);
    EXPECT_FALSE(w.module().IsAdsTime());
    w.Step();
    EXPECT_TRUE(w.module().IsAdsTime());
}

TEST(AdsModule, TwoRequestsInOneFrameShowOneInterstitial) {
    AdsWorld w("\"adsCooldown\": 1");
    w.Load(kInterstitial);
    w.StepSeconds(2);
    w.module().ShowInterstitial("building_level_up");
    // Called directly, without asking whether an ad is ready, so the module itself has to drop the
    // second request. It can do so in the same frame because the first call has already closed the
    // cooldown.
    w.module().ShowInterstitial("second_request");
    EXPECT_EQ(Interstitials(w), 1);
    // The dropped request must not reach the controller either, or its placement would have
    // replaced the first.
    EXPECT_EQ(w.interstitial().GetOutcome().placement, "building_level_up");
}

struct RewardedThenInterstitialCase {
    float cooldown;
    float rewardedSeconds;  // game time the rewarded ad took
    bool interstitialAfter;
};

// A level-up paid with a rewarded ad asks for an interstitial as soon as the reward is in.
TEST(AdsModule, ARewardedAdRestartsTheCooldownWhateverItsStateAndTheInterstitialWaitsForIt) {
    // The timer restarts at the show and runs while the ad is on screen, plus one frame for the
    // reward to arrive. Row one reaches 33/64 s of 1 and stays closed, row two passes 2 s of 1,
    // and row three reaches 33/64 s of 0.25, so both of these are open.
    const RewardedThenInterstitialCase cases[] = {{1, 0.5f, false}, {1, 2, true}, {0.25f, 0.5f, true}};
    for (const RewardedThenInterstitialCase& row : cases) {
        SCOPED_TRACE(row.rewardedSeconds);
        AdsWorld w("\"adsCooldown\": " + std::to_string(row.cooldown));
        w.Load(kInterstitial);
        w.Load(kRewarded);
        // One second past the cooldown whatever its length, so each row begins with it open and
        // the restart can be seen.
        w.StepSeconds(row.cooldown + 1);
        ASSERT_TRUE(w.module().IsAdsTime());

        w.module().ShowReward("fort_level_up");
        // Checked before any step: the restart belongs to the ShowReward call and does not wait
        // for the ad to be displayed.
        EXPECT_FALSE(w.module().IsAdsTime());
        EXPECT_EQ(w.module().GetAdsTimer(), 0);
        w.network().Display(kRewarded);
        w.StepSeconds(row.rewardedSeconds);
        w.network().EarnReward();
        w.Step();
        ASSERT_TRUE(w.module().IsRewardEnd() && w.module().IsRewardWatched());
        AskForAnInterstitial(w);
        EXPECT_EQ(Interstitials(w), row.interstitialAfter ? 1 : 0);
    }
}

TEST(AdsModule, ARewardedAdIsShownAtOnceDuringTheCooldownAndEvenWithNothingLoaded) {
    AdsWorld w("\"adsCooldown\": 100");
    // No frame has been stepped, so the cooldown has only begun and the load asked for at creation
    // is unanswered. A rewarded show passes both, and the lack of an ad is only noted in the
    // record.
    w.module().ShowReward("player_revive");
    EXPECT_EQ(w.network().ShowCount(kRewarded), 1);
    EXPECT_EQ(w.reward().GetOutcome().available, "NOT_AVAILABLE");
}

TEST(AdsModule, AReloadKeepsTheModuleItsControllersAndCooldownWhileTheNewCopyNeverTouchesTheNetwork) {
    AdsWorld w("\"adsCooldown\": 1, \"isBannerOn\": true");
    // The addresses are kept to prove identity later: the same objects must survive, not equal
    // ones made by the new scene.
    AdsModule* first = AdsModule::instance;
    AdsReward* reward = first->reward.Get();
    AdsInterstitial* interstitial = first->interstitial.Get();
    w.Step(32);
    const std::size_t journal = w.network().Journal().size();

    // The scene is loaded again in two ways, by a request that the engine carries out and by a
    // direct load of the same description. The step between them counts for the cooldown.
    w.t.engine.RequestSceneLoad("test");
    w.Step();
    w.t.Load(AdsSceneJson("\"adsCooldown\": 1, \"isBannerOn\": true"));
    EXPECT_THAT(JournalFrom(w, journal), IsEmpty()) << "no key, no loads, no banner, no listeners";
    EXPECT_EQ(AdsModule::instance, first);
    EXPECT_EQ(first->reward.Get(), reward);
    EXPECT_EQ(first->interstitial.Get(), interstitial);
    // Looks for the module on the root objects, where a duplicate that had not been removed would
    // make the count 2.
    int modules = 0;
    for (const SceneObject* root : w.t.engine.Roots()) {
        modules += root->GetComponent<AdsModule>() ? 1 : 0;
    }
    EXPECT_EQ(modules, 1);

    // 32 frames before the loads, one between them and 31 here make 64, which is exactly the
    // cooldown and so not yet open. A restarted timer would still be closed after the next frame
    // too.
    w.Step(31);  // 64 frames since creation: the cooldown ran on through the loads
    EXPECT_FALSE(w.module().IsAdsTime());
    w.Step();
    EXPECT_TRUE(w.module().IsAdsTime());
    EXPECT_THAT(JournalFrom(w, journal), IsEmpty())
        << "the banner was shown on the first module's first frame only";

    // The first module's controllers still hear the network.
    w.Load(kInterstitial);
    EXPECT_TRUE(w.module().IsInterstitialReady());
    // The cooldown opened just above, so this request is let through; the close sent below must
    // then reach the surviving controller for the show to end.
    w.module().ShowInterstitial("building_level_up");
    w.network().Display(kInterstitial);
    w.network().Hide(kInterstitial);
    w.Step();
    EXPECT_TRUE(w.module().IsInterstitialEnd());
}

}  // namespace
}  // namespace th
