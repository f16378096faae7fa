#pragma once

#include <string>

#include "platform/core/Component.h"

namespace th {

// The banner at the bottom centre of the screen, on an opaque black background. The advertising
// module creates it and shows it on its first frame; the game never hides it.
class AdsBanner final : public Component {
public:
    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();

private:
    // The deployment's banner ad unit.
    const std::string& bannerAdUnitId() const;
    // Nothing waits for the banner: it appears once it has loaded, by itself.
    void OnBannerAdLoadedEvent(const std::string& adUnitId);
};

}  // namespace th
