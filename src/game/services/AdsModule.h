#pragma once

#include <string>

#include "platform/core/Component.h"

namespace th {

// The one way into advertising. Like the analytics module it lives for the whole run: the
// first module created becomes `instance` and its object survives scene reloads, and the copy
// every reload brings removes itself at creation without touching the ad network. Place it on
// a root object of the scene: only roots survive reloads.
//
// So far it answers for full-screen ads only as far as the game flow and the popups ask: with
// no ad controllers attached yet, no interstitial or rewarded ad is ever ready.
class AdsModule final : public Component {
public:
    // The live module, or null before the first one is created.
    static AdsModule* instance;

    bool IsInterstitialReady() const;
    // Callers ask IsInterstitialReady() first and call this only when it is true.
    void ShowInterstitial(const std::string& placement);
    bool IsRewardReady() const;
    void ShowReward(const std::string& placement);
    // The show last asked for has ended (watched, closed early or failed); callers poll it once
    // a frame after ShowReward and then read whether the reward was earned.
    bool IsRewardEnd() const;
    bool IsRewardWatched() const;

    void OnCreate() override;
    void OnRemove() override;
};

}  // namespace th
