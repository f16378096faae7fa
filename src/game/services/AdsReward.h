#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/AdResults.h"
#include "platform/core/Component.h"

namespace th {

struct AdReward;

// Drives the rewarded ad unit: keeps an ad loaded (loading again after every show, retrying a
// failed load after 2, 4, ... 64 s), shows it when the advertising module asks, and follows the
// network's notifications about the show with two flags the game polls and an outcome record.
//
// Polling: after ShowReward, read IsRewardEnd() once a frame; once it is true, grant the reward
// only if IsRewardWatched(). The reward notification ends the show by itself, so the reward may
// come while the ad is still on screen. A show asked for with nothing loaded still goes to the
// network; if it never answers, the end flag stays false, which is why callers offer the ad only
// while IsRewardReady().
//
// Every ended show goes to analytics as its outcome record, once.
class AdsReward final : public Component {
public:
    // This kind of ad in the outcome record.
    static constexpr std::string_view AdType = "reward";

    // Called once, by the advertising module: listens to the network, then asks for the first ad.
    void InitializeRewardedAds();
    bool IsRewardReady() const;
    void ShowReward(const std::string& placement);
    bool IsRewardEnd() const { return _isRewardEnd; }
    bool IsRewardWatched() const { return _isRewardWatched; }

    // For the state dump.
    int GetRetryAttempt() const { return _retryAttempt; }
    int GetLoadsRequested() const { return _loadsRequested; }
    AdShowRecord GetOutcome() const;

private:
    // The deployment's rewarded ad unit.
    const std::string& ADUnitId() const;
    void LoadRewardedAd();
    // The network's notifications. None checks the unit: only this unit's reach this controller.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    // Sets the end flag; the first time in a show, the record goes to analytics.
    void EndShow();

    std::int32_t _retryAttempt = 0;
    std::string _placement;
    bool _isRewardEnd = false;
    bool _isRewardWatched = false;
    AvailableResult _availableResult = AvailableResult::DEFAULT_VALUE;
    StartedResult _startedResult = StartedResult::DEFAULT_VALUE;
    WatchResult _watchResult = WatchResult::DEFAULT_VALUE;
    int _loadsRequested = 0;
};

}  // namespace th
