#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/device/AdSdk.h"

namespace th {

// Test double: writes down every call and answers none by itself. A test plays the network,
// sending the notifications it wants when it wants them; each reaches the game at step 2 of the
// next frame, as from any SDK.
class ScriptedAdSdk final : public AdSdk {
public:
    ScriptedAdSdk();

    const AdDeployment& Deployment() const override { return _deployment; }
    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color colour) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId) override;

    // Every call and every listener added, in order: "SetSdkKey", "Initialize",
    // "CreateBanner <unit> bottom centre", "SetBannerBackgroundColor <unit> r g b a",
    // "ShowBanner <unit>", "HideBanner <unit>", "LoadAd <format> <unit>", "ShowAd <format> <unit>"
    // and "listen <event>" or "listen <event> <format>". The key itself is kept apart.
    const std::vector<std::string>& Journal() const { return _journal; }
    const std::string& SdkKey() const { return _sdkKey; }
    // The game time of every load asked for.
    const std::vector<double>& LoadTimes(AdFormat format) const { return _loadTimes[Index(format)]; }
    int ShowCount(AdFormat format) const { return _shows[Index(format)]; }

    // The network's side. A completed load makes the unit ready until the next show.
    void FinishInitialising();
    void LoadBanner();
    void CompleteLoad(AdFormat format);
    void FailLoad(AdFormat format, AdError error = AdError::NoFill);
    void FailDisplay(AdFormat format, AdError error = AdError::DisplayFailed);
    void Display(AdFormat format);
    void Click(AdFormat format);
    void EarnReward();
    void Hide(AdFormat format);

private:
    static std::size_t Index(AdFormat format) { return static_cast<std::size_t>(format); }
    void ListenerAdded(AdEvent event, AdFormat format) override;
    void Send(AdEvent event, AdFormat format, AdError error = AdError::None);

    AdDeployment _deployment;
    std::vector<std::string> _journal;
    std::string _sdkKey;
    std::array<bool, 2> _ready{};
    std::array<std::vector<double>, 2> _loadTimes;
    std::array<int, 2> _shows{};
};

}  // namespace th
