#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/RandomSource.h"
#include "platform/device/AdSdk.h"
#include "platform/device/HouseAdSettings.h"

namespace th {

class DebugLog;

// What the house network serves and how.
struct HouseAdSetup {
    AdDeployment deployment;
    HouseAdSettings settings;
};

// Our own ad network: house ads for the deployment's three units, with no third party behind it.
// A load is answered after the latency, filled or not by the fill rate; a show of a loaded ad
// fails to display by the display-fail rate, else stays on screen until its viewer answers it
// (AdWatch). The chances are seeded, so runs with one seed meet the same fills and failures.
//
// Its time is run time: the engine's unscaled time, and the time the front end holds the game
// still behind a full-screen ad (Hold), so a headless run and a window meet the same schedule.
// A show that has not been answered at all within its length plus 30 s counts as failed to
// display (AdError::TimedOut) and leaves the screen: whatever waits for it, the game held behind
// it included, goes on.
//
// Without a setup (the deployment or the settings could not be used) ads are switched off:
// every load fails, nothing is ever ready, every show fails to display and no banner appears,
// so whatever offers an ad simply stays off.
class LocalAdNetwork final : public AdSdk {
public:
    LocalAdNetwork(std::optional<HouseAdSetup> setup, std::uint64_t seed, DebugLog& log);

    const AdDeployment& Deployment() const override { return _deployment; }
    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void Initialize() override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color colour) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId) override;
    void BeginFrame() override;

    // The front end held the game still behind the full-screen ad on screen for `seconds` of
    // run time, without stepping the engine: the network's time runs on, and what comes due
    // meanwhile is answered now and reaches the game in its next frame.
    void Hold(double seconds);

    // Seconds a full-screen ad of the format lasts: an interstitial can be closed after them, a
    // rewarded ad earns its reward at their end.
    float Length(AdFormat format) const;

    // The banner as the window draws it: a strip while created and shown, the ad in it once
    // loaded.
    struct BannerState {
        bool created = false;
        bool shown = false;
        bool loaded = false;
        Color background{0, 0, 0, 1};
    };
    const BannerState& Banner() const { return _banner; }

    // The full-screen ad on screen, or null.
    struct Show {
        AdFormat format;
        std::string adUnitId;
        std::uint64_t number;   // shows put on screen so far, this one included
        bool answered = false;  // displayed, and told so
        bool clicked = false;
        bool rewarded = false;
    };
    const Show* ShowOnScreen() const { return _show ? &*_show : nullptr; }
    // The viewer's answers to the show on screen (the player's in a window, else the policy's).
    // Each is taken once per show; the reward only for a rewarded ad; closing ends the show.
    void Click();
    void EarnReward();
    void Close();

private:
    AdError Refusal(AdFormat format, const std::string& adUnitId) const;
    bool IsBannerUnit(const std::string& adUnitId) const;
    bool& Ready(AdFormat format) { return _ready[static_cast<std::size_t>(format)]; }
    bool Chance(float rate);
    double Now() const;
    void After(double seconds, std::function<void()> answer);
    void AnswerDue();
    void AnswerByPolicy();
    void TimeOut(std::uint64_t show);

    bool _switchedOff;
    AdDeployment _deployment;
    HouseAdSettings _settings;
    DebugLog& _log;
    RandomSource _random;
    std::string _sdkKey;
    bool _initialised = false;
    std::array<bool, 2> _ready{};
    BannerState _banner;
    std::optional<Show> _show;
    std::uint64_t _shows = 0;
    std::int64_t _heldTicks = 0;  // run time behind full-screen ads, the engine standing still
    // Answers by the unscaled time they are due; equal times keep the order they were asked in.
    std::multimap<double, std::function<void()>> _due;
};

}  // namespace th
