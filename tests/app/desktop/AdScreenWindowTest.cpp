// The house ad network in a real window, painted by the window's own painter: a rewarded ad asked for from
// the game's interface covers the window while the game holds still; closed early it earns nothing, watched
// to the end it earns the reward; the banner is a strip at the bottom centre with the interface above it.
// With TH_TEST_PICTURES set to a folder, the frames the checks look at are saved there as PNGs.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/desktop/AdScreen.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/WindowFixture.h"
#include "platform/core/DebugLog.h"
#include "platform/device/LocalAdNetwork.h"
#include "platform/ui/Button.h"
#include "support/AdRecorder.h"
#include "support/TestEngine.h"

namespace th {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr Vec2 kScreen{kWidth, kHeight};
constexpr float kFrame = 0.25f;
constexpr float kRewardedSeconds = 4;
// On the 540x960 window a point is 1.5 pixels: the close button spans x 384..519, y 21..75, and
// the banner strip is the bottom 75 rows.
constexpr int kCloseX = 450, kCloseY = 48;
constexpr int kBannerRows = 75;

const AdDeployment kDeployment{"LocalTestKey" + std::string(74, 'x'), "10ca1ad000000b01", "10ca1ad000000a02",
                               "10ca1ad000000a03"};
constexpr Color kBannerBackground{1, 0, 1, 1};

// The game's side, as small as will do: starts the network, keeps a rewarded ad loaded, shows
// it when asked and puts up the banner.
class RewardedAdCaller final : public Component {
public:
    void OnCreate() override {
        AdSdk& ads = Ads();
        ads.SetSdkKey(kDeployment.sdkKey);
        ads.Initialize();
        ads.AddHiddenListener(AdFormat::Rewarded, *this, [this](const std::string&) { Load(); });
        Load();
        ads.CreateBanner(kDeployment.bannerAdUnitId, BannerPosition::BottomCenter);
        ads.SetBannerBackgroundColor(kDeployment.bannerAdUnitId, kBannerBackground);
        ads.ShowBanner(kDeployment.bannerAdUnitId);
    }
    void Show() { Ads().ShowAd(AdFormat::Rewarded, kDeployment.rewardedAdUnitId); }
    bool IsReady() { return Ads().IsAdReady(AdFormat::Rewarded, kDeployment.rewardedAdUnitId); }

private:
    void Load() { Ads().LoadAd(AdFormat::Rewarded, kDeployment.rewardedAdUnitId); }
};

SDL_Event MouseButton(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = static_cast<int>(x);
    event.button.y = static_cast<int>(y);
    return event;
}

Rgb Byte(Color c) {
    const auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

HouseAdSettings PlayerWatches() {
    return {.latency = 0.5f,
            .fillRate = 1,
            .displayFailRate = 0,
            .interstitialSeconds = 3,
            .rewardedSeconds = kRewardedSeconds,
            .watch = AdWatch::Player};
}

class AdScreenWindowTest : public WindowFixture {
protected:
    AdScreenWindowTest() : network(HouseAdSetup{kDeployment, PlayerWatches()}, 1, log), t(1, &network) {}

    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const PixelSize drawable = window->DrawableSize();
        if (drawable.width != kWidth || drawable.height != kHeight) {
            GTEST_SKIP() << "the display shrank the window to " << drawable.width << "x" << drawable.height;
        }

        // A green Play button stands at the bottom edge of the interface; Watch Ad near the top.
        t.Load(R"({"environment": {"skyTop": "#203040", "skyHorizon": "#203040", "fogColor": "#203040"},
            "objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "WatchAd", "components": [{"type": "Button", "label": "WATCH AD", "size": [500, 160],
                "anchor": [0.5, 0.2]}]},
            {"name": "Play", "components": [{"type": "Button", "label": "PLAY", "size": [600, 200],
                "anchor": [0.5, 1], "pivot": [0.5, 1], "color": [0, 1, 0, 1]}]}]}]})");
        caller = &t.engine.CreateObject("Ads").AddComponent<RewardedAdCaller>();
        recorder = &t.engine.CreateObject("Recorder").AddComponent<AdRecorder>();
        t.Get<Button>("WatchAd").AddClickListener(*caller, [this] { caller->Show(); });
        for (int i = 0; i < 4; ++i) {
            Frame();
        }
        ASSERT_TRUE(caller->IsReady());
        recorder->Take();
    }
    // What the window loop does with an event.
    void Feed(const SDL_Event& event) {
        if (!adScreen.HandleEvent(event, kScreen, window->PixelRatio())) {
            ui->HandleEvent(event);
            input.HandleEvent(event, t.engine, *ui, window->PixelRatio());
        }
    }
    void Tap(Vec2 at) {
        Feed(MouseButton(SDL_MOUSEBUTTONDOWN, at.x, at.y));
        Feed(MouseButton(SDL_MOUSEBUTTONUP, at.x, at.y));
    }
    void TapWatchAd() {
        const Rect button = t.Get<Button>("WatchAd").ScreenRect();
        Tap({(button.min.x + button.max.x) / 2, (button.min.y + button.max.y) / 2});
    }
    // One turn of the window loop: behind an ad the game holds still and the ad's countdown runs.
    void Frame() {
        if (adScreen.IsCovering()) {
            adScreen.Advance(kFrame);
        } else {
            t.Step(1, kFrame);
            input.EndFrame(t.engine);
        }
        ScreenInfo& screen = t.engine.Screen();
        screen.width = kWidth;
        screen.height = kHeight;
        adScreen.KeepClear(screen);
        EXPECT_TRUE(painter->Paint(t.engine, *ui, 0, kWidth, kHeight, [this](ImDrawList& list, ImFont& font) {
            adScreen.Paint(list, font, kScreen);
        }));
    }

    // The finished frame; with TH_TEST_PICTURES set to a folder, saved there too.
    Picture Shot(const std::string& saveAs) { return ReadBack(kWidth, kHeight, saveAs); }

    DebugLog log;
    LocalAdNetwork network;
    TestEngine t;
    AdScreen adScreen{network};
    DesktopInput input;
    RewardedAdCaller* caller = nullptr;
    AdRecorder* recorder = nullptr;
};

TEST_F(AdScreenWindowTest, ARewardedAdCoversTheGameAndPaysOnlyWhenWatchedToTheEnd) {
    const Rgb playGreen = Byte({0, 1, 0, 1});
    ASSERT_GT(Shot("ad-game").Count(playGreen), 1000) << "the game's Play button is on screen";

    TapWatchAd();
    ASSERT_TRUE(adScreen.IsCovering());
    const std::uint64_t framesBefore = t.engine.Time().FrameCount();
    Frame();
    const Picture covered = Shot("ad-rewarded");
    EXPECT_EQ(covered.Count(playGreen), 0) << "the ad covers the whole window";
    EXPECT_GT(covered.Count(Byte({0.06f, 0.08f, 0.11f, 1})), kWidth * kHeight / 10)
        << "the ad's own backdrop";
    EXPECT_EQ(covered.At(270, 480), Byte({0.20f, 0.55f, 0.30f, 1})) << "the house card in the middle";

    // Closed a second before the reward: nothing earned.
    for (float watched = kFrame; watched < kRewardedSeconds - 1; watched += kFrame) {
        Frame();
    }
    EXPECT_EQ(t.engine.Time().FrameCount(), framesBefore) << "the game held still behind the ad";
    EXPECT_THAT(recorder->Take(), IsEmpty()) << "nothing reaches the game while it holds still";
    Tap({kCloseX, kCloseY});
    EXPECT_FALSE(adScreen.IsCovering());
    Frame();
    EXPECT_THAT(recorder->Take(), ElementsAre("1.25 displayed rewarded", "1.25 hidden rewarded"));

    // Tapped, watched to the end, then closed: the click and the reward come before the close,
    // all in the game's first frame after the ad.
    while (!caller->IsReady()) {
        Frame();
    }
    TapWatchAd();
    Frame();
    Tap({270, 480});
    for (float watched = kFrame; watched < kRewardedSeconds; watched += kFrame) {
        Frame();
    }
    Shot("ad-rewarded-watched");
    Tap({kCloseX, kCloseY});
    Frame();
    EXPECT_THAT(recorder->Take(),
                ElementsAre("1.75 loaded rewarded", "2.00 displayed rewarded", "2.00 clicked rewarded",
                            "2.00 reward earned rewarded: reward 1", "2.00 hidden rewarded"));
}

// The autoplay bot in the window leaves each ad to run out, then closes it: a rewarded one pays.
TEST_F(AdScreenWindowTest, AViewerWhoSitsTheAdOutClosesItAtTheEndOfItsCountdown) {
    TapWatchAd();
    ASSERT_TRUE(adScreen.IsCovering());
    Frame();
    for (float watched = kFrame; watched < kRewardedSeconds - kFrame; watched += kFrame) {
        adScreen.CloseOnceWatched();
        ASSERT_TRUE(adScreen.IsCovering()) << "still counting down at " << watched << " s";
        Frame();
    }
    Frame();
    adScreen.CloseOnceWatched();
    EXPECT_FALSE(adScreen.IsCovering());
    Frame();
    EXPECT_THAT(recorder->Take(),
                ElementsAre("1.25 displayed rewarded", "1.25 reward earned rewarded: reward 1",
                            "1.25 hidden rewarded"));
}

TEST_F(AdScreenWindowTest, TheBannerIsAStripAtTheBottomCentreAndTheInterfaceStaysAboveIt) {
    const Picture shot = Shot("ad-banner");
    const int bottom = kHeight - 1;
    const int middle = bottom - kBannerRows / 2;
    // The house banner is 480 pixels wide, centred: x 30..509; the text keeps off its ends.
    for (int x : {35, 504}) {
        EXPECT_EQ(shot.At(x, middle), Byte({0.93f, 0.76f, 0.36f, 1})) << "the house banner at x " << x;
    }
    for (int x : {20, 519}) {
        EXPECT_EQ(shot.At(x, middle), Byte(kBannerBackground)) << "the strip's background at x " << x;
    }
    EXPECT_EQ(shot.At(2, bottom), Byte(kBannerBackground));
    EXPECT_EQ(shot.At(2, bottom - kBannerRows + 1), Byte(kBannerBackground)) << "the strip's top row";
    EXPECT_NE(shot.At(2, bottom - kBannerRows), Byte(kBannerBackground)) << "and no more than the strip";
    EXPECT_LE(t.Get<Button>("Play").ScreenRect().max.y, static_cast<float>(kHeight - kBannerRows))
        << "the button at the interface's bottom edge stands above the banner";
}

}  // namespace
}  // namespace th
