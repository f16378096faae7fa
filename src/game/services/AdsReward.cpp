/*
 * Runs rewarded shows through the ad SDK and reduces the notifications to two polled flags and an
 * outcome record. ShowReward resets all of them and passes the request on. A show can be ended by
 * a display failure, by the reward or by the dismissal, whichever comes first, and EndShow sends
 * the record at that moment. The next ad is requested on a display failure or a dismissal, not on
 * the reward.
 */
#include "game/services/AdsReward.h"

#include "platform/device/AdSdk.h"

namespace th {

namespace {
constexpr AdFormat kUnit = AdFormat::Rewarded;
}  // namespace

const std::string& AdsReward::ADUnitId() const {
    return Ads().Deployment().rewardedAdUnitId;
}

void AdsReward::InitializeRewardedAds() {
    AdSdk& ads = Ads();
    ads.AddLoadedListener(kUnit, *this, [this](const std::string& unit) { OnRewardedAdLoadedEvent(unit); });
    ads.AddLoadFailedListener(kUnit, *this, [this](const std::string& unit, AdError error) {
        OnRewardedAdFailedEvent(unit, static_cast<int>(error));
    });
    ads.AddDisplayFailedListener(kUnit, *this, [this](const std::string& unit, AdError error) {
        OnRewardedAdFailedToDisplayEvent(unit, static_cast<int>(error));
    });
    ads.AddDisplayedListener(kUnit, *this,
                             [this](const std::string& unit) { OnRewardedAdDisplayedEvent(unit); });
    ads.AddClickedListener(kUnit, *this, [this](const std::string& unit) { OnRewardedAdClickedEvent(unit); });
    ads.AddHiddenListener(kUnit, *this,
                          [this](const std::string& unit) { OnRewardedAdDismissedEvent(unit); });
    ads.AddRewardEarnedListener(*this, [this](const std::string& unit, const AdReward& reward) {
        OnRewardedAdReceivedRewardEvent(unit, reward);
    });
    LoadRewardedAd();
}

bool AdsReward::IsRewardReady() const {
    return Ads().IsAdReady(kUnit, ADUnitId());
}

void AdsReward::LoadRewardedAd() {
    ++_loadsRequested;
    Ads().LoadAd(kUnit, ADUnitId());
}

AdShowRecord AdsReward::GetOutcome() const {
    return ShowRecord(_placement, AdType, _availableResult, _startedResult, _watchResult);
}

// ---- The show ----

void AdsReward::ShowReward(const std::string& placement) {
    _placement = placement;
    // Both flags drop before the request goes out, so a poller cannot take the previous show's
    // reward for this one.
    _isRewardEnd = false;
    _isRewardWatched = false;
    _startedResult = StartedResult::DEFAULT_VALUE;
    _watchResult = WatchResult::DEFAULT_VALUE;
    _availableResult = IsRewardReady() ? AvailableResult::SUCCES : AvailableResult::NOT_AVAILABLE;
    // Passed on even with nothing loaded: the network answers, with a display failure at least.
    Ads().ShowAd(kUnit, ADUnitId());
}

void AdsReward::EndShow() {
    // A rewarded show normally gets here twice, from the reward and then from the dismissal; the
    // second call must not send another record.
    if (_isRewardEnd) {
        return;
    }
    _isRewardEnd = true;
    Analytics().AdShowEvent(GetOutcome());
}

// ---- Notifications ----

void AdsReward::OnRewardedAdLoadedEvent(const std::string&) {
    _retryAttempt = 0;
}

// Retried for ever; nothing cancels a retry, so one can run beside a reload after a show.
void AdsReward::OnRewardedAdFailedEvent(const std::string&, int) {
    // Three failures in a row wait 2, 4 and 8 s; a successful load puts the count back to 0, so
    // the next failure waits 2 s again.
    _retryAttempt += 1;
    Invoke("LoadRewardedAd", LoadRetryDelay(_retryAttempt), [this] { LoadRewardedAd(); });
}

void AdsReward::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    if (_availableResult == AvailableResult::SUCCES) {
        _startedResult = StartedResult::FAIL;
    }
    EndShow();
    LoadRewardedAd();
}

void AdsReward::OnRewardedAdDisplayedEvent(const std::string&) {
    // The ad was not ready at the request but appeared after all, so the record ends up with
    // WAITED and START.
    if (_availableResult == AvailableResult::NOT_AVAILABLE) {
        _availableResult = AvailableResult::WAITED;
    }
    _startedResult = StartedResult::START;
}

void AdsReward::OnRewardedAdClickedEvent(const std::string&) {
    // Whichever of click and reward comes first stays in the record; a click after the reward
    // changes nothing.
    if (_startedResult == StartedResult::START && _watchResult != WatchResult::WATCHED &&
        _watchResult != WatchResult::CLICKED) {
        _watchResult = WatchResult::CLICKED;
    }
}

// The reward's label and amount are the network's business: every reward is the same to the game.
void AdsReward::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&) {
    // A click before the reward keeps CLICKED in the record, yet the watched flag below is still
    // set, so the player's reward does not depend on the watch result.
    if (_startedResult == StartedResult::START && _watchResult != WatchResult::CLICKED) {
        _watchResult = WatchResult::WATCHED;
    }
    // Set before EndShow raises the end flag, because pollers read the watched flag as soon as
    // they see the end.
    _isRewardWatched = true;
    EndShow();
}

void AdsReward::OnRewardedAdDismissedEvent(const std::string&) {
    // CANCELED is left for a displayed ad closed with neither click nor reward.
    if (_startedResult == StartedResult::START && _watchResult != WatchResult::WATCHED &&
        _watchResult != WatchResult::CLICKED) {
        _watchResult = WatchResult::CANCELED;
    }
    // Does nothing if the reward already ended the show; the reload below is still needed, as the
    // reward handler does not ask for one.
    EndShow();
    LoadRewardedAd();
}

}  // namespace th
