/*
 * Starts the ad network, sets up whichever controllers are present and gates interstitials with a
 * cooldown. OnCreate settles which module is the live one and initialises it, the first frame
 * shows the banner, and each later frame advances the timer until it opens the gate. Both
 * full-screen show calls close the gate again, while the readiness and result queries simply pass
 * through to the controllers and answer false when one is unset.
 */
#include "game/services/AdsModule.h"

#include "game/services/AdsBanner.h"
#include "game/services/AdsInterstitial.h"
#include "game/services/AdsReward.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/SceneObject.h"

namespace th {

AdsModule* AdsModule::instance = nullptr;

void AdsModule::Describe(Fields& f) {
    f("banner", banner);
    f("reward", reward);
    f("interstitial", interstitial);
    f("adsCooldown", adsCooldown);
    f("isBannerOn", isBannerOn);
}

const std::string& AdsModule::SDKKey() const {
    return Ads().Deployment().sdkKey;
}

// ---- Life ----

void AdsModule::OnCreate() {
    if (instance && instance != this) {
        Destroy(Object());
        return;
    }
    instance = this;
    Object().SurviveReloads();
    Initialize();
}

void AdsModule::OnRemove() {
    // A surplus copy being removed must not clear the pointer to the live module.
    if (instance == this) {
        instance = nullptr;
    }
}

// The first loads are asked for at once: nothing waits for the network to say it is initialised.
void AdsModule::Initialize() {
    AdSdk& ads = Ads();
    ads.AddInitialisedListener(*this, [](const AdSdkConfiguration&) {});
    ads.SetSdkKey(SDKKey());
    ads.Initialize();
    if (interstitial) {
        interstitial->InitializeInterstitialAds();
    }
    if (reward) {
        reward->InitializeRewardedAds();
    }
    if (isBannerOn && banner) {
        banner->InitializeBannerAds();
    }
}

void AdsModule::OnFirstFrame() {
    // The same test as in Initialize, so a banner that was never created is not shown.
    if (isBannerOn && banner) {
        banner->ShowBanner();
    }
}

void AdsModule::OnFrame() {
    IterateAdsTimer();
}

// ---- Cooldown ----

// Game time: a defeat popup holding the time scale at 0 holds the cooldown too.
void AdsModule::IterateAdsTimer() {
    if (_isAdsTime) {
        return;
    }
    _adsTimer += Time().Delta();
    // Strictly greater: with a cooldown of 60 and frames of 0.5 s, frame 120 reaches exactly 60
    // and the gate opens on frame 121.
    if (_adsTimer > adsCooldown) {
        _isAdsTime = true;
    }
}

void AdsModule::RestartCooldown() {
    _isAdsTime = false;
    _adsTimer = 0;
}

// ---- Full-screen ads ----

bool AdsModule::IsInterstitialReady() const {
    return interstitial && interstitial->IsInterstitialsReady();
}

// The first of two requests in one frame closes the cooldown on the second.
void AdsModule::ShowInterstitial(const std::string& placement) {
    if (!_isAdsTime) {
        return;
    }
    if (interstitial) {
        interstitial->ShowInterstitials(placement);
        _lastShown = AdFormat::Interstitial;
    }
    // Counted from the request, not from the ad's closing, and restarted even when no controller
    // is set; _lastShown changes only when there is one.
    RestartCooldown();
}

bool AdsModule::IsInterstitialEnd() const {
    return interstitial && interstitial->IsInterstitialEnd();
}

bool AdsModule::IsRewardReady() const {
    return reward && reward->IsRewardReady();
}

void AdsModule::ShowReward(const std::string& placement) {
    if (reward) {
        reward->ShowReward(placement);
        _lastShown = AdFormat::Rewarded;
    }
    RestartCooldown();
}

bool AdsModule::IsRewardEnd() const {
    return reward && reward->IsRewardEnd();
}

bool AdsModule::IsRewardWatched() const {
    return reward && reward->IsRewardWatched();
}

}  // namespace th
