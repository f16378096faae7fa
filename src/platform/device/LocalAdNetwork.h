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
        std::uint64_t number;  // shows displayed so far, this one included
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
    void AnswerByPolicy();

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
    // Answers by the unscaled time they are due; equal times keep the order they were asked in.
    std::multimap<double, std::function<void()>> _due;
};

}  // namespace th
