/*
 * Draws the banner and full-screen ads that a local ad network reports, and turns presses,
 * releases and watched time into calls back to it. The network holds what is on screen and is
 * asked afresh in each method; kept here are only the watched time, the number of the show it
 * belongs to and the target last pressed. Advance builds up the watched time, and the closing
 * rules and countdown texts read it through Elapsed. Hit testing and drawing take their positions
 * from the same layout function, so the close button and the card react where they are painted.
 */
#include "app/desktop/AdScreen.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/core/SceneEnvironment.h"
#include "platform/device/LocalAdNetwork.h"
#include "platform/ui/Widget.h"

namespace th {
namespace {

// What the house network advertises: the game's own buildings and forest.
struct HouseCard {
    const char* headline;
    const char* line;
    Color colour;
};
constexpr HouseCard kCards[] = {
    {"Raise the fort", "Stronger gates hold the raiders back.", {0.80f, 0.45f, 0.16f, 1}},
    {"Fell the forest", "Every trunk is wood, and some of it gold.", {0.20f, 0.55f, 0.30f, 1}},
    {"Call the barrack", "More soldiers at every level.", {0.25f, 0.42f, 0.75f, 1}},
};
constexpr Color kBackdrop{0.06f, 0.08f, 0.11f, 1};
constexpr Color kBannerAd{0.93f, 0.76f, 0.36f, 1};
constexpr Color kInk{0.10f, 0.09f, 0.08f, 1};
constexpr Color kPaper{0.96f, 0.96f, 0.94f, 1};

// A phone's point on this screen.
float PointSize(Vec2 screen) {
    // The smaller ratio wins, so a 360 by 640 point layout fits both ways: 720 x 1600 pixels gives
    // min(2, 2.5) = 2, and 1920 x 1080 gives min(5.33, 1.69) = 1.69.
    return std::min(screen.x / 360.0f, screen.y / 640.0f);
}

// A phone banner's 50 points.
float BannerStripHeight(Vec2 screen) {
    return 50 * PointSize(screen);
}

// Where the parts of a full-screen ad go, in screen pixels.
struct ShowLayout {
    Rect close;
    Rect card;
    Vec2 countdown;  // centre of the countdown line
};

// Margins are in points from the screen edges. At 360 x 640 the close button spans (256, 14) to
// (346, 50), the card (20, 70) to (340, 550), and the countdown is centred at (180, 590). The card
// starts below the close button, so no point belongs to both.
ShowLayout LayOutShow(Vec2 screen) {
    const float pt = PointSize(screen);
    const Rect close{{screen.x - 104 * pt, 14 * pt}, {screen.x - 14 * pt, 50 * pt}};
    const Rect card{{20 * pt, 70 * pt}, {screen.x - 20 * pt, screen.y - 90 * pt}};
    return {close, card, {screen.x * 0.5f, screen.y - 50 * pt}};
}

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec2 ToImVec(Vec2 v) {
    return ImVec2(v.x, v.y);
}

Vec2 Centre(const Rect& r) {
    return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
}

// One line centred on `centre`, shrunk to fit `maxWidth`.
void CentredText(ImDrawList& list, ImFont& font, const std::string& text, float size, Vec2 centre,
                 float maxWidth, Color colour) {
    ImVec2 extent = font.CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    if (extent.x > maxWidth && extent.x > 0) {
        size *= maxWidth / extent.x;
        extent = font.CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    }
    list.AddText(&font, size, ImVec2(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f),
                 ToImColor(colour), text.c_str());
}

// Whole seconds left, as a countdown shows them.
std::string SecondsLeft(float length, float elapsed) {
    // Rounding up keeps the count at 1 until the time has fully run out: length 5 and elapsed 4.2
    // leave 0.8, shown as 1. Past the end the clamp holds it at 0.
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, length - elapsed))));
}

}  // namespace

bool AdScreen::IsCovering() const {
    return _network.ShowOnScreen() != nullptr;
}

void AdScreen::KeepClear(ScreenInfo& screen) const {
    const LocalAdNetwork::BannerState& banner = _network.Banner();
    // Written on each call, 0 included, so the space is given back once the banner is hidden.
    // Whether the banner has loaded does not matter here, as PaintBanner fills the strip before
    // that too.
    screen.bottomInset =
        banner.created && banner.shown ? BannerStripHeight({screen.width, screen.height}) : 0;
}

// ---- The viewer ----

// The countdown starts with the first Advance of a show; until then the show is new.
float AdScreen::Elapsed() const {
    const LocalAdNetwork::Show* show = _network.ShowOnScreen();
    // `_elapsed` still holds the previous show's time until Advance resets it; without the number
    // check a new interstitial could be closable at once.
    return show && show->number == _countedShow ? _elapsed : 0;
}

bool AdScreen::IsClosable() const {
    const LocalAdNetwork::Show* show = _network.ShowOnScreen();
    // A rewarded ad is closable from its first moment; other formats must reach their full length
    // first.
    return show && (show->format == AdFormat::Rewarded || Elapsed() >= _network.Length(show->format));
}

AdScreen::Target AdScreen::TargetAt(Vec2 point, Vec2 screenSize) const {
    const ShowLayout layout = LayOutShow(screenSize);
    // While closing is not allowed yet, a point on the close button falls through to the card
    // test, misses the card and gives None.
    if (IsClosable() && layout.close.Contains(point)) {
        return Target::Close;
    }
    return layout.card.Contains(point) ? Target::Card : Target::None;
}

void AdScreen::Press(Vec2 point, Vec2 screenSize) {
    // The target is settled at press time: a press on the close button just before the countdown
    // ends is stored as None, so letting go just after it ends does not close the ad.
    _pressed = TargetAt(point, screenSize);
}

// A press counts where it both began and ended, as on the game's own buttons.
void AdScreen::Release(Vec2 point, Vec2 screenSize) {
    const Target released = TargetAt(point, screenSize);
    if (released == _pressed && released == Target::Close) {
        _network.Close();
    } else if (released == _pressed && released == Target::Card) {
        _network.Click();
    }
    // Forgotten after every release, so a second release without a press of its own matches
    // neither the button nor the card.
    _pressed = Target::None;
}

bool AdScreen::HandleEvent(const SDL_Event& event, Vec2 screenSize, float pixelRatio) {
    if (!IsCovering()) {
        // A press whose ad has gone must not pair with a release on a later ad.
        _pressed = Target::None;
        return false;
    }
    // Mouse events count in window units: (100, 200) at a ratio of 2 is drawable pixel (200, 400).
    const auto mouseAt = [pixelRatio](int x, int y) {
        return Vec2{static_cast<float>(x) * pixelRatio, static_cast<float>(y) * pixelRatio};
    };
    // SDL gives finger positions as fractions of the window, so 0.5 across a 1080 pixel screen is
    // 540 and no pixel ratio is needed.
    const auto fingerAt = [screenSize](const SDL_TouchFingerEvent& finger) {
        return Vec2{finger.x * screenSize.x, finger.y * screenSize.y};
    };
    // Touches come as finger events; SDL's mouse copies of them are left out.
    const bool realMouse = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                           event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (realMouse) {
                Press(mouseAt(event.button.x, event.button.y), screenSize);
            }
            // Other mouse buttons and the touch copies do nothing to the ad, but are still kept
            // from the game.
            return true;
        case SDL_FINGERDOWN:
            Press(fingerAt(event.tfinger), screenSize);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (realMouse) {
                Release(mouseAt(event.button.x, event.button.y), screenSize);
            }
            return false;
        case SDL_FINGERUP:
            Release(fingerAt(event.tfinger), screenSize);
            return false;
        case SDL_KEYUP:
            return false;
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            return true;
        default:
            // Anything else, such as a quit or window event, is left to the caller.
            return false;
    }
}

void AdScreen::Advance(float seconds) {
    const LocalAdNetwork::Show* show = _network.ShowOnScreen();
    if (!show) {
        return;
    }
    // The reset comes before the addition, so a new show's first step already counts towards it.
    if (show->number != _countedShow) {
        _countedShow = show->number;
        _elapsed = 0;
    }
    _elapsed += std::max(0.0f, seconds);
    // This stays true after the countdown ends, so EarnReward is called on each further Advance
    // while the show is up.
    if (show->format == AdFormat::Rewarded && _elapsed >= _network.Length(AdFormat::Rewarded)) {
        _network.EarnReward();
    }
    _network.Hold(std::max(0.0f, seconds));
}

void AdScreen::CloseOnceWatched() {
    const LocalAdNetwork::Show* show = _network.ShowOnScreen();
    // IsClosable would not do here: it is true for a rewarded ad from the start, and closing then
    // would forfeit the reward. Advance grants the reward at this same threshold, so it has to run
    // before this call.
    if (show && Elapsed() >= _network.Length(show->format)) {
        _network.Close();
    }
}

// ---- Drawing ----

void AdScreen::Paint(ImDrawList& list, ImFont& font, Vec2 screenSize) const {
    // The banner goes first, so a full-screen ad's opaque backdrop covers it.
    PaintBanner(list, font, screenSize);
    PaintShow(list, font, screenSize);
}

// The strip spans the width in the banner's background colour; the house ad sits at its centre.
void AdScreen::PaintBanner(ImDrawList& list, ImFont& font, Vec2 screenSize) const {
    const LocalAdNetwork::BannerState& banner = _network.Banner();
    if (!banner.created || !banner.shown) {
        return;
    }
    const float pt = PointSize(screenSize);
    const float height = BannerStripHeight(screenSize);
    const float top = screenSize.y - height;
    list.AddRectFilled(ImVec2(0, top), ImVec2(screenSize.x, screenSize.y), ToImColor(banner.background));
    if (!banner.loaded) {
        return;
    }
    const float width = std::min(320 * pt, screenSize.x);
    // On 1920 x 1080 a point is 1.6875 pixels, so the ad is 540 wide and runs from x = 690 to
    // 1230.
    const Rect ad{{(screenSize.x - width) * 0.5f, top}, {(screenSize.x + width) * 0.5f, screenSize.y}};
    list.AddRectFilled(ToImVec(ad.min), ToImVec(ad.max), ToImColor(kBannerAd));
    CentredText(list, font, "HOUSE AD  -  Build, chop, defend!", 16 * pt, Centre(ad), width * 0.9f, kInk);
}

void AdScreen::PaintShow(ImDrawList& list, ImFont& font, Vec2 screenSize) const {
    const LocalAdNetwork::Show* show = _network.ShowOnScreen();
    if (!show) {
        return;
    }
    const float pt = PointSize(screenSize);
    const ShowLayout layout = LayOutShow(screenSize);
    // Show numbers cycle through the cards: 3, 4 and 5 pick entries 0, 1 and 2.
    const HouseCard& card = kCards[show->number % std::size(kCards)];
    const float elapsed = Elapsed();
    const float length = _network.Length(show->format);
    const bool rewarded = show->format == AdFormat::Rewarded;

    list.AddRectFilled(ImVec2(0, 0), ToImVec(screenSize), ToImColor(kBackdrop));
    CentredText(list, font, "HOUSE AD", 14 * pt, {52 * pt, Centre(layout.close).y}, 80 * pt,
                {0.6f, 0.62f, 0.66f, 1});

    // The card: headline, line, and the tap it invites.
    const Rect& box = layout.card;
    const float boxWidth = box.max.x - box.min.x;
    const float boxHeight = box.max.y - box.min.y;
    list.AddRectFilled(ToImVec(box.min), ToImVec(box.max), ToImColor(card.colour), 18 * pt);
    CentredText(list, font, card.headline, 34 * pt, {Centre(box).x, box.min.y + boxHeight * 0.35f},
                boxWidth * 0.85f, kPaper);
    CentredText(list, font, card.line, 16 * pt, {Centre(box).x, box.min.y + boxHeight * 0.48f},
                boxWidth * 0.85f, kPaper);
    // The pill is 40 points high and its corner radius is 20, which makes the ends half circles.
    // It is no target of its own, since a tap anywhere on the card counts.
    const Rect pill{{Centre(box).x - 80 * pt, box.max.y - 90 * pt},
                    {Centre(box).x + 80 * pt, box.max.y - 50 * pt}};
    list.AddRectFilled(ToImVec(pill.min), ToImVec(pill.max), ToImColor(kPaper), 20 * pt);
    CentredText(list, font, show->clicked ? "THANK YOU!" : "TAP TO LEARN MORE", 14 * pt, Centre(pill),
                150 * pt, kInk);

    // Close, or how long until it may be.
    if (IsClosable()) {
        list.AddRectFilled(ToImVec(layout.close.min), ToImVec(layout.close.max), ToImColor(kPaper), 18 * pt);
        CentredText(list, font, "CLOSE", 16 * pt, Centre(layout.close), 80 * pt, kInk);
    } else {
        // The ring sits inside the close button's area, 18 points in from its right edge; 0
        // segments lets ImGui choose how many to draw.
        list.AddCircle(ImVec2(layout.close.max.x - 18 * pt, Centre(layout.close).y), 16 * pt,
                       ToImColor(kPaper), 0, 2 * pt);
        CentredText(list, font, SecondsLeft(length, elapsed), 16 * pt,
                    {layout.close.max.x - 18 * pt, Centre(layout.close).y}, 28 * pt, kPaper);
    }
    std::string line;
    if (rewarded) {
        // The wording follows the network's own record of the reward, not the time counted here.
        line = show->rewarded ? "Reward earned!" : "Reward in " + SecondsLeft(length, elapsed) + " s";
    } else if (!IsClosable()) {
        line = "You can close this in " + SecondsLeft(length, elapsed) + " s";
    }
    CentredText(list, font, line, 16 * pt, layout.countdown, screenSize.x * 0.9f, kPaper);
    if (rewarded && !show->rewarded) {
        CentredText(list, font, "Closing it now earns nothing", 12 * pt,
                    {layout.countdown.x, layout.countdown.y + 22 * pt}, screenSize.x * 0.9f,
                    {0.6f, 0.62f, 0.66f, 1});
    }
}

}  // namespace th
