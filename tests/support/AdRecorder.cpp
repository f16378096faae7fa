/*
 * Turns ad SDK callbacks into lines of text that tests can compare. On creation it subscribes to
 * the SDK's events, most of them once per ad format, and each callback passes its wording to one
 * function that stamps the time and appends the line. Taking the lines empties the store, so
 * successive takes never overlap.
 */
#include "support/AdRecorder.h"

#include <cstdio>
#include <utility>

#include "platform/core/FrameClock.h"
#include "platform/device/AdSdk.h"

namespace th {

void AdRecorder::OnCreate() {
    AdSdk& ads = Ads();
    ads.AddInitialisedListener(
        *this, [this](const AdSdkConfiguration& c) { Heard("initialised " + c.networkName); });
    ads.AddBannerLoadedListener(*this, [this](const std::string& unit) { Heard("banner loaded " + unit); });
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        // An owned copy, because the closures built from it keep the name beyond this pass of the
        // loop.
        const std::string name(AdFormatName(format));
        const auto unitEvent = [this, name](const char* event) {
            // The inner parentheses make " " + name a std::string first; event + " " alone would
            // add two char pointers and not compile.
            return [this, name, event](const std::string&) { Heard(event + (" " + name)); };
        };
        const auto errorEvent = [this, name](const char* event) {
            return [this, name, event](const std::string&, AdError error) {
                Heard(event + (" " + name + ": ") + std::string(AdErrorName(error)));
            };
        };
        ads.AddLoadedListener(format, *this, unitEvent("loaded"));
        ads.AddLoadFailedListener(format, *this, errorEvent("load failed"));
        ads.AddDisplayFailedListener(format, *this, errorEvent("display failed"));
        ads.AddDisplayedListener(format, *this, unitEvent("displayed"));
        ads.AddClickedListener(format, *this, unitEvent("clicked"));
        ads.AddHiddenListener(format, *this, unitEvent("hidden"));
    }
    // This registration takes no format, so it stands outside the loop and its text names
    // "rewarded" itself.
    ads.AddRewardEarnedListener(*this, [this](const std::string&, const AdReward& reward) {
        Heard("reward earned rewarded: " + reward.label + " " + std::to_string(reward.amount));
    });
}

std::vector<std::string> AdRecorder::Take() {
    return std::exchange(_heard, {});
}

void AdRecorder::Heard(const std::string& what) {
    char time[32];
    // Two decimals and a trailing space, so half a second gives "0.50 " before the text.
    std::snprintf(time, sizeof time, "%.2f ", Time().UnscaledTime());
    _heard.push_back(time + what);
}

}  // namespace th
