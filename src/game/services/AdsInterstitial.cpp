/*
 * Runs interstitial shows through the ad SDK and condenses the notifications into an outcome
 * record. ShowInterstitials resets the record and hands the request over; the displayed and
 * clicked handlers fill it in, and the display-failed and dismissed handlers close it through
 * EndShow and ask for the next ad. Load failures take a separate path: each schedules another load
 * after a growing delay, and a successful load resets the count.
 */
#include "game/services/AdsInterstitial.h"

#include "platform/device/AdSdk.h"

namespace th {

namespace {
constexpr AdFormat kUnit = AdFormat::Interstitial;
}  // namespace

const std::string& AdsInterstitial::ADUnitId() const {
    return Ads().Deployment().interstitialAdUnitId;
}

void AdsInterstitial::InitializeInterstitialAds() {
    AdSdk& ads = Ads();
    ads.AddLoadedListener(kUnit, *this, [this](const std::string& unit) { OnInterstitialLoadedEvent(unit); });
    ads.AddLoadFailedListener(kUnit, *this, [this](const std::string& unit, AdError error) {
        OnInterstitialFailedEvent(unit, static_cast<int>(error));
    });
    ads.AddDisplayFailedListener(kUnit, *this, [this](const std::string& unit, AdError error) {
        OnInterstitialFailedToDisplayEvent(unit, static_cast<int>(error));
    });
    ads.AddDisplayedListener(kUnit, *this,
                             [this](const std::string& unit) { OnInterstitialDisplayedEvent(unit); });
    ads.AddClickedListener(kUnit, *this,
                           [this](const std::string& unit) { OnInterstitialClickedEvent(unit); });
    ads.AddHiddenListener(kUnit, *this,
                          [this](const std::string& unit) { OnInterstitialDismissedEvent(unit); });
    // Comes last so that the listeners are in place before this load can be answered.
    LoadInterstitial();
}

bool AdsInterstitial::IsInterstitialsReady() const {
    return Ads().IsAdReady(kUnit, ADUnitId());
}

void AdsInterstitial::LoadInterstitial() {
    ++_loadsRequested;
    Ads().LoadAd(kUnit, ADUnitId());
}

AdShowRecord AdsInterstitial::GetOutcome() const {
    return ShowRecord(_placement, AdType, _availableResult, _startedResult, _watchResult);
}

// ---- The show ----

void AdsInterstitial::ShowInterstitials(const std::string& placement) {
    _placement = placement;
    // The old show's state is cleared before ShowAd, so even an answer arriving inside that call
    // lands in the new record.
    _isInterstitialEnd = false;
    _startedResult = StartedResult::DEFAULT_VALUE;
    _watchResult = WatchResult::DEFAULT_VALUE;
    _availableResult = IsInterstitialsReady() ? AvailableResult::SUCCES : AvailableResult::NOT_AVAILABLE;
    // Passed on even with nothing loaded: the network answers, with a display failure at least.
    Ads().ShowAd(kUnit, ADUnitId());
}

void AdsInterstitial::EndShow() {
    // Only ShowInterstitials clears the flag, so a second closing notification for the same show
    // sends nothing.
    if (_isInterstitialEnd) {
        return;
    }
    _isInterstitialEnd = true;
    Analytics().AdShowEvent(GetOutcome());
}

// ---- Notifications ----

void AdsInterstitial::OnInterstitialLoadedEvent(const std::string&) {
    _retryAttempt = 0;
}

// Retried for ever; nothing cancels a retry, so one can run beside a reload after a show.
void AdsInterstitial::OnInterstitialFailedEvent(const std::string&, int) {
    // Raised before the delay is worked out: the first failure waits 2 s, the second 4 s.
    _retryAttempt += 1;
    Invoke("LoadInterstitial", LoadRetryDelay(_retryAttempt), [this] { LoadInterstitial(); });
}

void AdsInterstitial::OnInterstitialFailedToDisplayEvent(const std::string&, int) {
    // FAIL is kept for an ad that was loaded; otherwise the record ends as NOT_AVAILABLE with the
    // started result still at its default.
    if (_availableResult == AvailableResult::SUCCES) {
        _startedResult = StartedResult::FAIL;
    }
    EndShow();
    LoadInterstitial();
}

void AdsInterstitial::OnInterstitialDisplayedEvent(const std::string&) {
    if (_availableResult == AvailableResult::NOT_AVAILABLE) {
        _availableResult = AvailableResult::WAITED;
    }
    _startedResult = StartedResult::START;
}

void AdsInterstitial::OnInterstitialClickedEvent(const std::string&) {
    if (_startedResult == StartedResult::START) {
        _watchResult = WatchResult::CLICKED;
    }
}

void AdsInterstitial::OnInterstitialDismissedEvent(const std::string&) {
    // A click outlasts the closing: displayed, clicked and closed ends as CLICKED, while the same
    // show without the click ends as WATCHED.
    if (_startedResult == StartedResult::START && _watchResult != WatchResult::CLICKED) {
        _watchResult = WatchResult::WATCHED;
    }
    EndShow();
    LoadInterstitial();
}

}  // namespace th
