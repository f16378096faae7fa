/*
 * Runs a LocalAdNetwork inside a small test engine and checks what the game hears from it, and
 * when. A test calls the network directly, steps the engine, and takes the recorder's lines, each
 * of which begins with the unscaled time at which it was heard. Answers to loads and shows arrive
 * on a later frame, so a test has to step the engine before it can expect one. Taking the lines
 * also clears them, which is how a test drops the setup's events before the part it checks.
 * HouseNetwork bundles the network, engine, log and recorder for this.
 */
#include "platform/device/LocalAdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "support/AdRecorder.h"
#include "support/TestEngine.h"

namespace th {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

using Lines = std::vector<std::string>;

const AdDeployment kDeployment{"LocalTestKey" + std::string(74, 'x'), "10ca1ad000000b01", "10ca1ad000000a02",
                               "10ca1ad000000a03"};
constexpr float kStep = 0.25f;  // exact in binary, so the times below are exact too

// Answers after half a second; an interstitial lasts one second, a rewarded ad two.
HouseAdSettings Quick() {
    return {
        .latency = 0.5f, .fillRate = 1, .displayFailRate = 0, .interstitialSeconds = 1, .rewardedSeconds = 2};
}

// A house network in an engine of its own, with a recorder of everything it says.
struct HouseNetwork {
    explicit HouseNetwork(HouseAdSettings settings, std::uint64_t seed = 1)
        : network(HouseAdSetup{kDeployment, settings}, seed, log),
          t(1, &network),
          recorder(t.engine.CreateObject("Recorder").AddComponent<AdRecorder>()) {}

    // The key is set first because Initialize is refused without the deployment's key. Loads may
    // follow at once: they are accepted from this call on, before the network has reported itself
    // initialised.
    void Initialise() {
        network.SetSdkKey(kDeployment.sdkKey);
        network.Initialize();
    }
    void Load(AdFormat format) { network.LoadAd(format, kDeployment.UnitId(format)); }
    void Show(AdFormat format) { network.ShowAd(format, kDeployment.UnitId(format)); }
    bool IsReady(AdFormat format) const { return network.IsAdReady(format, kDeployment.UnitId(format)); }
    // Runs the world on until `seconds` of unscaled time have passed since the start.
    void RunUntil(double seconds) {
        // Time moves in whole steps, so this stops on the first frame at or after `seconds`, and
        // does nothing if that time has already passed.
        while (t.engine.Time().UnscaledTime() < seconds) {
            t.Step(1, kStep);
        }
    }

    // The order of these members matters. The network is built with the log and the engine with
    // the network, and destruction runs in reverse, so the engine goes before the network it
    // points to.
    DebugLog log;
    LocalAdNetwork network;
    TestEngine t;
    AdRecorder& recorder;
};

TEST(LocalAdNetwork, AnswersALoadInTheFirstFrameAtLeastTheLatencyLaterInUnscaledTime) {
    struct Case {
        const char* name;
        float latency;
        float step;
        float timeScale;
        int framesBeforeTheLoad;
        const char* answer;
    };
    // An answer is due at the time of the call plus the latency, and comes on the first frame not
    // before that. With frames every 0.25 s, a latency of 0.6 is answered at 0.75. Three frames
    // before the load put the call at 0.75, so a latency of 0.5 is answered at 1.25. At sixty
    // frames a second one frame too many would read 1.52.
    const Case cases[] = {
        {"no latency: the next frame, never within the call", 0, kStep, 1, 0, "0.25 loaded interstitial"},
        {"on a frame", 0.5f, kStep, 1, 0, "0.50 loaded interstitial"},
        {"between frames", 0.6f, kStep, 1, 0, "0.75 loaded interstitial"},
        {"asked for mid-run", 0.5f, kStep, 1, 3, "1.25 loaded interstitial"},
        {"the game held at time scale 0", 0.5f, kStep, 0, 0, "0.50 loaded interstitial"},
        {"sixty frames a second", 1.5f, 1.0f / 60, 1, 0, "1.50 loaded interstitial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseAdSettings settings = Quick();
        settings.latency = c.latency;
        HouseNetwork house(settings);
        house.t.SetTimeScale(c.timeScale);
        house.Initialise();
        house.t.Step(c.framesBeforeTheLoad, c.step);
        house.recorder.Take();
        house.Load(AdFormat::Interstitial);
        // Holds even with no latency: an ad is not ready until a frame has passed.
        EXPECT_FALSE(house.IsReady(AdFormat::Interstitial));

        std::vector<std::string> heard;
        // Stops at the first frame that brings an answer. The limit of 200 frames ends the test if
        // none comes; the longest case needs about 90.
        for (int frame = 0; frame < 200 && heard.empty(); ++frame) {
            house.t.Step(1, c.step);
            for (const std::string& line : house.recorder.Take()) {
                // The network's own initialisation can be reported in the same frame as the load
                // or an earlier one, and must not end the wait.
                if (!line.ends_with("initialised house")) {
                    heard.push_back(line);
                }
            }
        }
        EXPECT_THAT(heard, ElementsAre(c.answer));
        EXPECT_TRUE(house.IsReady(AdFormat::Interstitial));
    }
}

TEST(LocalAdNetwork, InitialisesAfterTheLatencyAndOnlyWithTheDeploymentsKey) {
    HouseNetwork house(Quick());
    house.Initialise();
    house.RunUntil(0.5);
    EXPECT_THAT(house.recorder.Take(), ElementsAre("0.50 initialised house"));

    HouseNetwork wrongKey(Quick());
    // This key has the full 86 characters too, so it is refused for not being the deployment's and
    // not for its length.
    wrongKey.network.SetSdkKey("SomeoneElsesKey" + std::string(71, 'q'));
    wrongKey.network.Initialize();
    wrongKey.Load(AdFormat::Rewarded);
    wrongKey.RunUntil(1);
    // A refusal does not wait for the latency: it comes on the next frame, at 0.25 and not at
    // 0.50.
    EXPECT_THAT(wrongKey.recorder.Take(), ElementsAre("0.25 load failed rewarded: not initialised"));
    ASSERT_EQ(wrongKey.log.Lines().size(), 1u);
    EXPECT_THAT(wrongKey.log.Lines()[0], HasSubstr("SDK key"));
    EXPECT_THAT(wrongKey.log.Lines()[0], Not(HasSubstr("SomeoneElsesKey")));
}

// Outcomes of many loads asked for at once, in the order they were asked for.
Lines ManyLoads(HouseAdSettings settings, std::uint64_t seed) {
    HouseNetwork house(settings, seed);
    house.Initialise();
    for (int i = 0; i < 100; ++i) {
        house.Load(AdFormat::Rewarded);
    }
    // The loads were all asked for at time 0, so one latency is enough for every answer.
    house.RunUntil(settings.latency);
    Lines outcomes = house.recorder.Take();
    // The text holds the time 0.50, so this helper needs settings with the latency of Quick().
    std::erase(outcomes, "0.50 initialised house");
    return outcomes;
}

TEST(LocalAdNetwork, FillsLoadsByTheFillRateSeededFromTheRunsSeed) {
    HouseAdSettings half = Quick();
    half.fillRate = 0.5f;
    const Lines first = ManyLoads(half, 7);
    ASSERT_EQ(first.size(), 100u);
    // Both counts must add up to 100, so each load has exactly one of the two outcomes. With a
    // rate of one half the expected count is 50 and its standard deviation 5, which puts the
    // limits four deviations away.
    const auto fills = std::count(first.begin(), first.end(), "0.50 loaded rewarded");
    EXPECT_EQ(fills + std::count(first.begin(), first.end(), "0.50 load failed rewarded: no fill"), 100);
    EXPECT_GT(fills, 30);
    EXPECT_LT(fills, 70);
    EXPECT_EQ(ManyLoads(half, 7), first) << "one seed, one schedule";
    EXPECT_NE(ManyLoads(half, 8), first);

    HouseAdSettings never = Quick();
    never.fillRate = 0;
    // The ends of the range leave nothing to chance: a rate of 0 fills no load and a rate of 1
    // fills them all.
    EXPECT_THAT(ManyLoads(never, 7), AllOf(SizeIs(100), Each("0.50 load failed rewarded: no fill")));
    EXPECT_THAT(ManyLoads(Quick(), 7), AllOf(SizeIs(100), Each("0.50 loaded rewarded")));
}

// A loaded ad of `format` shown at 0.5 s under `watch`; what the game hears from then on.
Lines ShowUnder(AdWatch watch, AdFormat format) {
    HouseAdSettings settings = Quick();
    settings.watch = watch;
    HouseNetwork house(settings);
    house.Initialise();
    house.Load(format);
    house.RunUntil(0.5);
    house.recorder.Take();
    house.Show(format);
    EXPECT_FALSE(house.IsReady(format)) << "a shown ad is used up";
    // Long enough for either format to end, yet well before the time-out, which for a rewarded ad
    // shown at 0.5 would come at 0.5 + 2 + 30 = 32.5. An unanswered show is therefore still silent
    // here.
    house.RunUntil(10);
    return house.recorder.Take();
}

TEST(LocalAdNetwork, EachPolicyAnswersAShowInItsOrderAfterTheAdsLength) {
    struct Case {
        AdWatch watch;
        AdFormat format;
        Lines heard;
    };
    // The ad's length counts from the call to show it, not from the frame that displays it: a
    // rewarded ad shown at 0.5 is displayed at 0.75 and hidden at 0.5 + 2 = 2.50. A click comes
    // before the reward and the reward before the hiding, all in one frame.
    const Case cases[] = {
        {AdWatch::Watch,
         AdFormat::Rewarded,
         {"0.75 displayed rewarded", "2.50 reward earned rewarded: reward 1", "2.50 hidden rewarded"}},
        {AdWatch::Watch, AdFormat::Interstitial, {"0.75 displayed interstitial", "1.50 hidden interstitial"}},
        {AdWatch::Cancel, AdFormat::Rewarded, {"0.75 displayed rewarded", "2.50 hidden rewarded"}},
        {AdWatch::Click,
         AdFormat::Rewarded,
         {"0.75 displayed rewarded", "2.50 clicked rewarded", "2.50 reward earned rewarded: reward 1",
          "2.50 hidden rewarded"}},
        {AdWatch::Click,
         AdFormat::Interstitial,
         {"0.75 displayed interstitial", "1.50 clicked interstitial", "1.50 hidden interstitial"}},
        {AdWatch::FailDisplay, AdFormat::Rewarded, {"0.75 display failed rewarded: display failed"}},
        {AdWatch::Never, AdFormat::Rewarded, {}},
        {AdWatch::Player, AdFormat::Rewarded, {"0.75 displayed rewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.watch)) + " " + std::string(AdFormatName(c.format)));
        EXPECT_EQ(ShowUnder(c.watch, c.format), c.heard);
    }
}

// A loaded interstitial (1 s long) shown at 0.5 s under `watch`, the game held still behind it
// by the front end in steps of kStep until `heldFor` seconds have gone, then run on to 40 s.
Lines ShowHeld(AdWatch watch, double heldFor) {
    HouseAdSettings settings = Quick();
    settings.watch = watch;
    auto house = std::make_unique<HouseNetwork>(settings);
    house->Initialise();
    house->Load(AdFormat::Interstitial);
    house->RunUntil(0.5);
    house->recorder.Take();
    house->Show(AdFormat::Interstitial);
    // Hold moves the network's time but not the engine's. What falls due meanwhile is heard on the
    // next engine frame, stamped with that frame's time.
    for (double held = 0; held < heldFor; held += kStep) {
        house->network.Hold(kStep);
    }
    house->t.Step(1, kStep);
    Lines heard = house->recorder.Take();
    house->RunUntil(40);
    const Lines later = house->recorder.Take();
    heard.insert(heard.end(), later.begin(), later.end());
    // The last entry tells whether the show is still open at the end, which the events alone would
    // not.
    heard.push_back(house->network.ShowOnScreen() ? "on screen" : "off screen");
    return heard;
}

// Behind the ad the game stands still, but the network's time runs on: the viewer's answer
// comes after the ad's length of held time, and a show with no answer at all fails to display
// after its length and half a minute more, held or not. A displayed ad is never timed out.
TEST(LocalAdNetwork, HeldTimeIsRunTimeAndAShowNeverAnsweredTimesOutAfterItsLengthAndHalfAMinute) {
    struct Case {
        AdWatch watch;
        double heldFor;
        Lines heard;
    };
    // The show starts at 0.5, so its time-out is due at 0.5 + 1 + 30 = 31.5 of the network's time.
    // Held for 30.5 s, the network is at 31.0 and needs two more frames, which the engine stamps
    // 1.00. Held for 31.0 s, it is at 31.5 already and answers on the first frame, at 0.75.
    const Case cases[] = {
        {AdWatch::Watch, 1.0, {"0.75 displayed interstitial", "0.75 hidden interstitial", "off screen"}},
        {AdWatch::Never, 30.5, {"1.00 display failed interstitial: timed out", "off screen"}},
        {AdWatch::Never, 31.0, {"0.75 display failed interstitial: timed out", "off screen"}},
        {AdWatch::Never, 0, {"31.50 display failed interstitial: timed out", "off screen"}},
        {AdWatch::Player, 0, {"0.75 displayed interstitial", "on screen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.watch)) + " held " + std::to_string(c.heldFor));
        EXPECT_EQ(ShowHeld(c.watch, c.heldFor), c.heard);
    }
}

TEST(LocalAdNetwork, FailsDisplaysByTheDisplayFailRate) {
    HouseAdSettings settings = Quick();
    settings.latency = 0;
    // An ad of a single frame lets each round finish quickly. Settings built in code do not pass
    // through the file reader, which would refuse a length below 1.
    settings.rewardedSeconds = kStep;
    settings.displayFailRate = 0.5f;
    HouseNetwork house(settings);
    house.Initialise();
    int displayed = 0, failed = 0;
    for (int i = 0; i < 60; ++i) {
        house.Load(AdFormat::Rewarded);
        house.t.Step(1, kStep);
        house.Show(AdFormat::Rewarded);
        // The show has to be over before the next round, or the next one would be refused because
        // an ad is already showing.
        house.t.Step(3, kStep);
        for (const std::string& line : house.recorder.Take()) {
            displayed += line.ends_with("displayed rewarded");
            failed += line.ends_with("display failed rewarded: display failed");
        }
    }
    // A show refused for another reason matches neither ending, so this sum also proves that every
    // round got as far as a real attempt to display.
    EXPECT_EQ(displayed + failed, 60);
    EXPECT_GT(failed, 15);
    EXPECT_LT(failed, 45);
}

TEST(LocalAdNetwork, RefusesWhatItCannotDoWithAFailureOnTheNextFrame) {
    struct Case {
        const char* name;
        void (*act)(HouseNetwork&);
        Lines heard;
    };
    // Each case starts at 0.5 with an interstitial loaded and no rewarded ad, so a refusal on the
    // next frame is stamped 0.75. The second case first loads a rewarded ad and waits until 1.0,
    // so that its refusal is due to the ad on screen and not to a missing load. The last one
    // passes a unit the deployment does have, but for the other format.
    const Case cases[] = {
        {"a show with nothing loaded",
         [](HouseNetwork& h) { h.Show(AdFormat::Rewarded); },
         {"0.75 display failed rewarded: not ready"}},
        {"a show while another ad is on screen",
         [](HouseNetwork& h) {
             h.Load(AdFormat::Rewarded);
             h.RunUntil(1.0);
             h.Show(AdFormat::Interstitial);
             h.Show(AdFormat::Rewarded);
         },
         {"1.00 loaded rewarded", "1.25 displayed interstitial",
          "1.25 display failed rewarded: already showing"}},
        {"a load of a unit the deployment does not have",
         [](HouseNetwork& h) { h.network.LoadAd(AdFormat::Interstitial, "0123456789abcdef"); },
         {"0.75 load failed interstitial: unknown ad unit"}},
        {"the rewarded unit loaded as an interstitial",
         [](HouseNetwork& h) { h.network.LoadAd(AdFormat::Interstitial, kDeployment.rewardedAdUnitId); },
         {"0.75 load failed interstitial: unknown ad unit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseNetwork house(Quick());
        house.Initialise();
        house.Load(AdFormat::Interstitial);
        house.RunUntil(0.5);
        house.recorder.Take();
        c.act(house);
        house.RunUntil(3);
        Lines heard = house.recorder.Take();
        // Taking the smaller size keeps a missing line visible: a list that is too short stays
        // short and fails the comparison.
        heard.resize(std::min(heard.size(), c.heard.size()));  // the shows that do display end later
        EXPECT_EQ(heard, c.heard);
    }

    HouseNetwork uninitialised(Quick());
    uninitialised.Load(AdFormat::Interstitial);
    uninitialised.RunUntil(1);
    EXPECT_THAT(uninitialised.recorder.Take(), ElementsAre("0.25 load failed interstitial: not initialised"));
}

TEST(LocalAdNetwork, SwitchedOffItFailsEveryLoadAndShowAndShowsNoBanner) {
    DebugLog log;
    // Without a setup the network is switched off, but it still answers loads and shows, so that a
    // caller waiting for an answer gets one.
    LocalAdNetwork off(std::nullopt, 1, log);
    TestEngine t(1, &off);
    AdRecorder& recorder = t.engine.CreateObject("Recorder").AddComponent<AdRecorder>();
    const AdDeployment& none = off.Deployment();
    EXPECT_EQ(none.sdkKey, "");

    off.SetSdkKey(none.sdkKey);
    off.Initialize();
    off.CreateBanner(none.bannerAdUnitId, BannerPosition::BottomCenter);
    off.ShowBanner(none.bannerAdUnitId);
    off.LoadAd(AdFormat::Rewarded, none.rewardedAdUnitId);
    off.ShowAd(AdFormat::Interstitial, none.interstitialAdUnitId);
    // Five seconds of frames, so that a late answer or an initialisation report would show up in
    // the list below.
    t.Step(20, kStep);

    EXPECT_THAT(recorder.Take(), ElementsAre("0.25 load failed rewarded: switched off",
                                             "0.25 display failed interstitial: switched off"));
    EXPECT_FALSE(off.IsAdReady(AdFormat::Rewarded, none.rewardedAdUnitId));
    EXPECT_FALSE(off.Banner().created || off.Banner().shown);
    EXPECT_THAT(log.Lines(), IsEmpty()) << "the reason was given once, when the settings were read";
}

TEST(LocalAdNetwork, TheBannerIsCreatedColouredAndShownAndArrivesAfterTheLatency) {
    HouseNetwork house(Quick());
    house.Initialise();
    const std::string& unit = kDeployment.bannerAdUnitId;
    house.network.CreateBanner(unit, BannerPosition::BottomCenter);
    house.network.SetBannerBackgroundColor(unit, {0, 0, 0, 1});
    // Showing does not wait for the ad: the banner counts as shown at once, while `loaded` turns
    // true only when the latency has passed.
    house.network.ShowBanner(unit);
    EXPECT_TRUE(house.network.Banner().created && house.network.Banner().shown);
    EXPECT_FALSE(house.network.Banner().loaded);
    house.RunUntil(0.5);
    EXPECT_THAT(house.recorder.Take(), ElementsAre("0.50 initialised house", "0.50 banner loaded " + unit));
    EXPECT_TRUE(house.network.Banner().loaded);
    EXPECT_EQ(house.network.Banner().background, (Color{0, 0, 0, 1}));

    // Hidden first, so that the call with the wrong unit below would be noticed if it showed the
    // banner.
    house.network.HideBanner(unit);
    EXPECT_FALSE(house.network.Banner().shown);
    house.network.ShowBanner(kDeployment.interstitialAdUnitId);
    EXPECT_FALSE(house.network.Banner().shown) << "not the banner's unit";
    // The only line in the log, so the earlier calls with the right unit logged nothing.
    EXPECT_THAT(house.log.Lines(), ElementsAre(HasSubstr("not the deployment's banner")));
}

TEST(LocalAdNetwork, ThePlayersAnswersCountOncePerShowAndTheRewardOnlyForARewardedAd) {
    HouseAdSettings settings = Quick();
    settings.watch = AdWatch::Player;
    HouseNetwork house(settings);
    house.Initialise();
    house.Load(AdFormat::Interstitial);
    house.Load(AdFormat::Rewarded);
    house.RunUntil(0.5);
    house.recorder.Take();

    house.Show(AdFormat::Interstitial);
    // The interstitial's length of one second is long past, but under AdWatch::Player only the
    // player's answers end a show.
    house.RunUntil(30);
    ASSERT_NE(house.network.ShowOnScreen(), nullptr) << "the player has not answered";
    house.network.Click();
    house.network.Click();
    // An interstitial has no reward to earn, so this leaves no line in the list below.
    house.network.EarnReward();
    house.network.Close();
    EXPECT_EQ(house.network.ShowOnScreen(), nullptr);
    // Closing frees the screen at once, so the second show can start in the same frame.
    house.Show(AdFormat::Rewarded);
    // Answers are taken even before the frame that reports the ad as displayed. They are heard
    // after it, in the order they were given, and so the whole second show is stamped 30.25.
    house.network.EarnReward();
    house.network.EarnReward();
    house.network.Close();
    house.network.Close();
    house.t.Step(1, kStep);
    EXPECT_THAT(house.recorder.Take(),
                ElementsAre("0.75 displayed interstitial", "30.25 clicked interstitial",
                            "30.25 hidden interstitial", "30.25 displayed rewarded",
                            "30.25 reward earned rewarded: reward 1", "30.25 hidden rewarded"));
}

}  // namespace
}  // namespace th
