/*
 * Forwards banner requests to the ad SDK, looking up the deployment's unit id on every call;
 * InitializeBannerAds creates the banner that ShowBanner and HideBanner then address by that id.
 */
#include "game/services/AdsBanner.h"

#include "platform/device/AdSdk.h"

namespace th {

namespace {
constexpr Color kOpaqueBlack{0, 0, 0, 1};
}  // namespace

const std::string& AdsBanner::bannerAdUnitId() const {
    return Ads().Deployment().bannerAdUnitId;
}

void AdsBanner::InitializeBannerAds() {
    AdSdk& ads = Ads();
    ads.AddBannerLoadedListener(*this, [this](const std::string& unit) { OnBannerAdLoadedEvent(unit); });
    ads.CreateBanner(bannerAdUnitId(), BannerPosition::BottomCenter);
    // Set by unit id, hence after the banner of that unit is created.
    ads.SetBannerBackgroundColor(bannerAdUnitId(), kOpaqueBlack);
}

void AdsBanner::ShowBanner() {
    Ads().ShowBanner(bannerAdUnitId());
}

void AdsBanner::HideBanner() {
    Ads().HideBanner(bannerAdUnitId());
}

void AdsBanner::OnBannerAdLoadedEvent(const std::string&) {}

}  // namespace th
