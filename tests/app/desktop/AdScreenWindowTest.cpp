// The house ad network in a real window: a rewarded ad asked for from the game's interface covers
// the window while the game holds still; closed early it earns nothing, watched to the end it
// earns the reward; the banner is a strip at the bottom centre with the interface above it.

#include <SDL.h>
#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/desktop/AdScreen.h"
#include "app/desktop/CameraView.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FrameTarget.h"
#include "app/desktop/InterfaceLayer.h"
#include "app/desktop/PngFile.h"
#include "platform/core/DebugLog.h"
#include "platform/device/LocalAdNetwork.h"
#include "platform/presentation/Camera.h"
#include "platform/ui/Button.h"
#include "support/AdRecorder.h"
#include "support/TestEngine.h"
#include "support/VirtualDisplay.h"

namespace th {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

constexpr float kFrame = 0.25f;
constexpr float kRewardedSeconds = 4;
// On the 540x960 window a point is 1.5 pixels: the close button spans x 384..519, y 21..75, and
// the banner strip is the bottom 75 rows.
constexpr int kCloseX = 450, kCloseY = 48;
constexpr int kBannerRows = 75;

const AdDeployment kDeployment{"LocalTestKey" + std::string(74, 'x'), "10ca1ad000000b01", "10ca1ad000000a02",
                               "10ca1ad000000a03"};
constexpr Color kBannerBackground{1, 0, 1, 1};
constexpr Color kSky{0.3f, 0.5f, 0.8f, 1};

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

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
    }
};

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

class AdScreenWindowTest : public ::testing::Test {
protected:
    AdScreenWindowTest() : network(HouseAdSetup{kDeployment, PlayerWatches()}, 1, log), t(1, &network) {}

    void SetUp() override {
        const VirtualDisplay& display = VirtualDisplay::Get();
        if (!display.IsAvailable()) {
            GTEST_SKIP() << "no display for a window: " << display.WhyMissing();
        }
        setenv("DISPLAY", display.Name().c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        std::string error;
        window = DesktopWindow::Open(AppOptions{}, error);
        ASSERT_TRUE(window) << error;
        ui = std::make_unique<InterfaceLayer>(window->Handle(), window->GlContext());
        frame = std::make_unique<FrameTarget>();

        // A green Play button stands at the bottom edge of the interface; Watch Ad near the top.
        t.Load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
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
    // SDL's video stays up for the rest of the test program (see InterfaceWindowTest).
    void TearDown() override {
        frame.reset();
        ui.reset();
        window.reset();
        if (!shots.empty()) {
            fs::remove_all(shots);
        }
    }

    Vec2 ScreenSize() const {
        const PixelSize drawable = window->DrawableSize();
        return {static_cast<float>(drawable.width), static_cast<float>(drawable.height)};
    }
    // What the window loop does with an event.
    void Feed(const SDL_Event& event) {
        if (!adScreen.HandleEvent(event, ScreenSize(), window->PixelRatio())) {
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
        Draw();
    }
    void Draw() {
        const Vec2 size = ScreenSize();
        ScreenInfo& screen = t.engine.Screen();
        screen.width = size.x;
        screen.height = size.y;
        adScreen.KeepClear(screen);
        const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
        ASSERT_TRUE(frame->Resize(width, height));
        frame->BeginWorld();
        glClearColor(kSky.r, kSky.g, kSky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frame->BeginInterface();
        const CameraView camera = CameraView::Of(Camera::Main(t.engine), size.x / size.y);
        ui->Draw(t.engine, camera, width, height, 1,
                 [&](ImDrawList& list, ImFont& font) { adScreen.Paint(list, font, size); });
        frame->PresentToWindow(width, height);
        window->Present();
    }

    // The finished frame, saved as a screenshot too.
    std::vector<std::uint8_t> Screenshot(const std::string& name) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(frame->ReadFinished(rgba));
        if (shots.empty()) {
            shots = fs::temp_directory_path() / ("th-ad-screen-" + std::to_string(::getpid()));
        }
        std::string error;
        EXPECT_TRUE(WritePng((shots / name).string(), frame->Width(), frame->Height(), rgba, error)) << error;
        return rgba;
    }
    Rgb Pixel(const std::vector<std::uint8_t>& rgba, int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * frame->Width() + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    int Count(const std::vector<std::uint8_t>& rgba, Rgb colour) const {
        int count = 0;
        for (int y = 0; y < frame->Height(); ++y) {
            for (int x = 0; x < frame->Width(); ++x) {
                count += Pixel(rgba, x, y) == colour;
            }
        }
        return count;
    }

    DebugLog log;
    LocalAdNetwork network;
    TestEngine t;
    AdScreen adScreen{network};
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<InterfaceLayer> ui;
    std::unique_ptr<FrameTarget> frame;
    DesktopInput input;
    RewardedAdCaller* caller = nullptr;
    AdRecorder* recorder = nullptr;
    fs::path shots;
};

TEST_F(AdScreenWindowTest, ARewardedAdCoversTheGameAndPaysOnlyWhenWatchedToTheEnd) {
    const Rgb playGreen = Byte({0, 1, 0, 1});
    ASSERT_GT(Count(Screenshot("game.png"), playGreen), 1000) << "the game's Play button is on screen";

    TapWatchAd();
    ASSERT_TRUE(adScreen.IsCovering());
    const std::uint64_t framesBefore = t.engine.Time().FrameCount();
    Frame();
    const std::vector<std::uint8_t> covered = Screenshot("rewarded-ad.png");
    EXPECT_EQ(Count(covered, playGreen), 0) << "the ad covers the whole window";
    EXPECT_GT(Count(covered, Byte({0.06f, 0.08f, 0.11f, 1})), 540 * 960 / 10) << "the ad's own backdrop";
    EXPECT_EQ(Pixel(covered, 270, 480), Byte({0.20f, 0.55f, 0.30f, 1})) << "the house card in the middle";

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
    Screenshot("rewarded-ad-watched.png");
    Tap({kCloseX, kCloseY});
    Frame();
    EXPECT_THAT(recorder->Take(),
                ElementsAre("1.75 loaded rewarded", "2.00 displayed rewarded", "2.00 clicked rewarded",
                            "2.00 reward earned rewarded: reward 1", "2.00 hidden rewarded"));
}

TEST_F(AdScreenWindowTest, TheBannerIsAStripAtTheBottomCentreAndTheInterfaceStaysAboveIt) {
    const std::vector<std::uint8_t> shot = Screenshot("banner.png");
    const int bottom = frame->Height() - 1;
    const int middle = bottom - kBannerRows / 2;
    // The house banner is 480 pixels wide, centred: x 30..509; the text keeps off its ends.
    for (int x : {35, 504}) {
        EXPECT_EQ(Pixel(shot, x, middle), Byte({0.93f, 0.76f, 0.36f, 1})) << "the house banner at x " << x;
    }
    for (int x : {20, 519}) {
        EXPECT_EQ(Pixel(shot, x, middle), Byte(kBannerBackground)) << "the strip's background at x " << x;
    }
    EXPECT_EQ(Pixel(shot, 2, bottom), Byte(kBannerBackground));
    EXPECT_EQ(Pixel(shot, 2, bottom - kBannerRows + 1), Byte(kBannerBackground)) << "the strip's top row";
    EXPECT_NE(Pixel(shot, 2, bottom - kBannerRows), Byte(kBannerBackground)) << "and no more than the strip";
    EXPECT_LE(t.Get<Button>("Play").ScreenRect().max.y, static_cast<float>(frame->Height() - kBannerRows))
        << "the button at the interface's bottom edge stands above the banner";
}

}  // namespace
}  // namespace th
