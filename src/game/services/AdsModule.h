#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/device/AdSdk.h"

namespace th {

class AdsBanner;
class AdsInterstitial;
class AdsReward;

// The one way into advertising. It starts the ad network, owns the banner, interstitial and
// rewarded controllers, and keeps full-screen ads apart: an interstitial is shown only once
// `adsCooldown` seconds of game time have passed since the last full-screen ad (or since the
// module was created); a request made earlier is dropped, and a rewarded ad, which is never
// held back, starts the count again. The count stands still while the time scale is 0.
//
// It lives for the whole run: the first module created becomes `instance` and its object
// survives scene reloads, cooldown and controllers included; the copy that every reload brings
// removes itself at creation without touching the ad network. Place it on a root object of the
// scene, its controllers on the same object or below it: only roots survive reloads, and the
// module goes on using its controllers after a reload. Controllers the scene leaves unset are
// skipped: nothing of theirs is ever ready.
class AdsModule final : public Component {
public:
    // The live module, or null before the first one is created.
    static AdsModule* instance;

    // Whether an interstitial is loaded; the cooldown is not asked.
    bool IsInterstitialReady() const;
    // Shows one if the cooldown has run out, else does nothing. Callers ask
    // IsInterstitialReady() first and call this only when it is true.
    void ShowInterstitial(const std::string& placement);
    bool IsInterstitialEnd() const;
    bool IsRewardReady() const;
    // Shows one at once, whatever the cooldown, and restarts the cooldown.
    void ShowReward(const std::string& placement);
    bool IsRewardEnd() const;
    bool IsRewardWatched() const;

    // For the state dump.
    bool IsAdsTime() const { return _isAdsTime; }
    float GetAdsTimer() const { return _adsTimer; }
    // The kind of the last full-screen ad shown through the module, if any.
    std::optional<AdFormat> GetLastShown() const { return _lastShown; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnRemove() override;

    Ref<AdsBanner> banner;
    Ref<AdsReward> reward;
    Ref<AdsInterstitial> interstitial;

private:
    // The deployment's SDK key; never written to a log.
    const std::string& SDKKey() const;
    void Initialize();
    void IterateAdsTimer();
    void RestartCooldown();

    float adsCooldown = 60;
    bool isBannerOn = false;
    float _adsTimer = 0;
    bool _isAdsTime = false;
    std::optional<AdFormat> _lastShown;
};

}  // namespace th
