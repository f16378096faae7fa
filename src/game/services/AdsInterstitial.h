#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/AdResults.h"
#include "platform/core/Component.h"

namespace th {

// Drives the interstitial ad unit, as the rewarded controller drives its own, with these
// differences: no reward, so no watched flag; a click counts whenever the ad was displayed;
// an ad closed without a click counts as watched. The end flag has no reader in the game.
//
// Every ended show goes to analytics as its outcome record, once.
class AdsInterstitial final : public Component {
public:
    // This kind of ad in the outcome record.
    static constexpr std::string_view AdType = "interstitial";

    // Called once, by the advertising module: listens to the network, then asks for the first ad.
    void InitializeInterstitialAds();
    bool IsInterstitialsReady() const;
    void ShowInterstitials(const std::string& placement);
    bool IsInterstitialEnd() const { return _isInterstitialEnd; }

    // For the state dump.
    int GetRetryAttempt() const { return _retryAttempt; }
    int GetLoadsRequested() const { return _loadsRequested; }
    AdShowRecord GetOutcome() const;

private:
    // The deployment's interstitial ad unit.
    const std::string& ADUnitId() const;
    void LoadInterstitial();
    // The network's notifications. None checks the unit: only this unit's reach this controller.
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId);
    void OnInterstitialClickedEvent(const std::string& adUnitId);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    // Sets the end flag; the first time in a show, the record goes to analytics.
    void EndShow();

    std::int32_t _retryAttempt = 0;
    std::string _placement;
    bool _isInterstitialEnd = false;
    AvailableResult _availableResult = AvailableResult::DEFAULT_VALUE;
    StartedResult _startedResult = StartedResult::DEFAULT_VALUE;
    WatchResult _watchResult = WatchResult::DEFAULT_VALUE;
    int _loadsRequested = 0;
};

}  // namespace th
