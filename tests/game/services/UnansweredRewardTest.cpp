// A rewarded ad that the house network never answers (the command line's --ads-watch never):
// the popup that asked for it stays usable and the play-through goes on around it, and once the
// show has gone its length plus half a minute without a word it counts as failed to display:
// the wait ends without a reward and the unit loads again.

#include <gtest/gtest.h>

#include "game/flow/FlowFixtures.h"
#include "game/services/AdsModule.h"
#include "game/services/AdsReward.h"
#include "platform/core/DebugLog.h"
#include "platform/device/LocalAdNetwork.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

// The popup's ad button as the game's popups use the module: offered while an ad is ready, the
// end flag polled once a frame, the reward granted only if watched.
class RewardedAdButton final : public Component {
public:
    void Attach(Button& button) {
        button.AddClickListener(*this, [this] { Press(); });
    }
    int rewards = 0;
    bool waiting = false;

private:
    void Press() {
        AdsModule* ads = AdsModule::instance;
        if (ads && ads->IsRewardReady()) {
            ads->ShowReward("player_revive");
            StartSequence(AwaitTheEnd());
        }
    }
    Sequence AwaitTheEnd() {
        waiting = true;
        co_await Wait::Until([] { return AdsModule::instance->IsRewardEnd(); });
        waiting = false;
        rewards += AdsModule::instance->IsRewardWatched() ? 1 : 0;
    }
};

constexpr const char* kAdsAndPopup = R"(,
    {"id": "ads", "name": "Ads", "components": [{"type": "AdsInterstitial"}, {"type": "AdsReward"},
      {"type": "AdsModule", "interstitial": "@ads/AdsInterstitial", "reward": "@ads/AdsReward"}]},
    {"name": "ReviveCanvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "revive", "name": "RevivePopup", "active": false, "components": [{"type": "Popup"}], "children": [
        {"name": "AdButton", "components": [{"type": "Button", "label": "Watch an ad"}]},
        {"name": "CloseButton", "components": [{"type": "Button", "label": "Close",
          "onClick": [{"target": "@revive/Popup", "call": "ClosePopup"}]}]}]}]})";

HouseAdSetup NeverAnswered() {
    return {{"UnansweredTestKey" + std::string(69, 'k'), "10ca1ad000000c01", "10ca1ad000000c02",
             "10ca1ad000000c03"},
            {.latency = 0.5f, .fillRate = 1, .displayFailRate = 0, .watch = AdWatch::Never}};
}

TEST(UnansweredReward, ThePopupKeepsItsButtonsUntilTheShowTimesOutAndTheUnitLoadsAgain) {
    DebugLog log;
    LocalAdNetwork network(NeverAnswered(), 1, log);
    TestEngine t(1, &network);
    t.Load(FlowSceneJson(FlowScene().WaveTime(20).With(kAdsAndPopup)));
    auto& adButton = t.engine.CreateObject("AdButtonHandler").AddComponent<RewardedAdButton>();
    adButton.Attach(t.Get<Button>("AdButton"));
    t.Step(1, kFlowFrame);
    GameController::instance->GameStart();
    t.StepSeconds(1, kFlowFrame);
    ASSERT_TRUE(AdsModule::instance->IsRewardReady());

    Popup& popup = t.Get<Popup>("RevivePopup");
    popup.OpenPopup();
    t.Step(1, kFlowFrame);
    t.Get<Button>("AdButton").Click();
    const double shownAt = t.engine.Time().UnscaledTime();
    EXPECT_TRUE(adButton.waiting);
    const float countdown = GameController::instance->GetNextWaveTimer();
    t.StepSeconds(5, kFlowFrame);
    EXPECT_LT(GameController::instance->GetNextWaveTimer(), countdown - 4.9f) << "the countdown runs on";
    EXPECT_TRUE(adButton.waiting);
    EXPECT_FALSE(AdsModule::instance->IsRewardReady()) << "the ad was used up; no answer, no reload";

    t.Get<Button>("AdButton").Click();  // pressed again: nothing to show, nothing happens
    t.Get<Button>("CloseButton").Click();
    EXPECT_FALSE(popup.IsOpen());
    popup.OpenPopup();
    EXPECT_TRUE(popup.IsOpen());

    t.StepSeconds(20, kFlowFrame);
    EXPECT_TRUE(GameController::instance->IsFight()) << "the wave came on time";
    EXPECT_EQ(t.engine.Time().Scale(), 1);
    EXPECT_TRUE(adButton.waiting);
    EXPECT_NE(network.ShowOnScreen(), nullptr) << "still on screen, without a word";

    // 15 s of the ad and 30 s more: failed to display, in the first frame after that.
    while (adButton.waiting && t.engine.Time().UnscaledTime() - shownAt < 60) {
        t.Step(1, kFlowFrame);
    }
    EXPECT_FALSE(adButton.waiting);
    EXPECT_NEAR(t.engine.Time().UnscaledTime() - shownAt, 45, 0.05);
    EXPECT_EQ(adButton.rewards, 0);
    EXPECT_EQ(network.ShowOnScreen(), nullptr);
    EXPECT_EQ(AdsModule::instance->reward->GetOutcome().started, "FAIL")
        << "a loaded ad that was not displayed";
    t.StepSeconds(0.5f, kFlowFrame);  // the latency of the load asked for at once
    ASSERT_TRUE(AdsModule::instance->IsRewardReady()) << "loaded again";
    t.Get<Button>("AdButton").Click();
    EXPECT_TRUE(adButton.waiting) << "and offered again";
}

}  // namespace
}  // namespace th
