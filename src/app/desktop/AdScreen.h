#pragma once

#include <cstdint>

#include "platform/core/Math.h"

union SDL_Event;
struct ImDrawList;
struct ImFont;

namespace th {

class LocalAdNetwork;
struct ScreenInfo;

// What the house ad network puts in the window: the banner, a strip along the bottom edge, and
// each full-screen ad as a screen of its own over the game: a house card with a countdown, left
// with its close button, clicked with a tap on the card. An interstitial can be closed once its
// countdown has run out; a rewarded ad earns its reward when its countdown runs out and can be
// closed before that, for nothing.
//
// While an ad covers the window the game holds still, as a phone app does behind an ad: the
// window loop does not step the engine. The countdown runs on the loop's measured frame time
// (capped as the game's is), not the wall clock, so a minimised or unfocused window, which
// stops the loop's clock, never counts as time spent watching. The answers go to the network
// and reach the game, in order, in its first frame after the ad.
class AdScreen {
public:
    explicit AdScreen(LocalAdNetwork& network) : _network(network) {}

    // A full-screen ad is on screen: the game must not step.
    bool IsCovering() const;
    // Keeps the interface above the banner strip while the banner is shown.
    void KeepClear(ScreenInfo& screen) const;
    // While an ad covers the window, presses and keys are the ad's alone (returns true); the
    // releases (pointer and key ups) reach the game as well, so nothing it held before the ad
    // stays held. `screenSize` is the drawable's size; `pixelRatio` drawable pixels per window
    // unit, as mouse events count.
    bool HandleEvent(const SDL_Event& event, Vec2 screenSize, float pixelRatio);
    // Runs the countdown of the ad on screen by `seconds` of the window's frame time, and the
    // network's own time with it (the game's stands still).
    void Advance(float seconds);
    // A viewer who sits every ad out to the end of its countdown and then closes it, as the
    // autoplay bot does in the window (it sees the game, not the ad): after the reward, if any.
    void CloseOnceWatched();
    // Draws the banner and the ad on screen over everything else, in drawable pixels.
    void Paint(ImDrawList& list, ImFont& font, Vec2 screenSize) const;

private:
    enum class Target { None, Card, Close };
    // Seconds the show on screen has been watched.
    float Elapsed() const;
    bool IsClosable() const;
    Target TargetAt(Vec2 point, Vec2 screenSize) const;
    void Press(Vec2 point, Vec2 screenSize);
    void Release(Vec2 point, Vec2 screenSize);
    void PaintBanner(ImDrawList& list, ImFont& font, Vec2 screenSize) const;
    void PaintShow(ImDrawList& list, ImFont& font, Vec2 screenSize) const;

    LocalAdNetwork& _network;
    std::uint64_t _countedShow = 0;  // the show `_elapsed` belongs to
    float _elapsed = 0;
    Target _pressed = Target::None;
};

}  // namespace th
