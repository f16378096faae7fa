/*
 * Writes a snapshot of the advertising module into a state report under the key "ads".
 * ReportServices first checks that the module belongs to the world being reported, then gathers
 * readiness, cooldown, retry and load figures from it. The two small templates cover an
 * interstitial or reward controller that is absent, and LastOutcome picks the controller behind
 * the last ad shown and has Outcome copy its record.
 */
#include "game/services/ServicesReport.h"

#include "game/services/AdsInterstitial.h"
#include "game/services/AdsModule.h"
#include "game/services/AdsReward.h"
#include "platform/core/Report.h"

namespace th {

namespace {

// A missing controller yields a null report rather than 0, so the dump tells it apart from a
// controller with no failed loads.
template <class Controller>
Report RetryAttempt(const Ref<Controller>& controller) {
    return controller ? Report(controller->GetRetryAttempt()) : Report();
}

template <class Controller>
int LoadsRequested(const Ref<Controller>& controller) {
    return controller ? controller->GetLoadsRequested() : 0;
}

Report Outcome(const AdShowRecord& show) {
    Report outcome = Report::Object();
    outcome["placement"] = show.placement;
    outcome["type"] = show.adType;
    outcome["available"] = show.available;
    outcome["started"] = show.started;
    outcome["watch"] = show.watch;
    return outcome;
}

Report LastOutcome(const AdsModule& ads) {
    // An empty optional equals neither format, so before the first ad both tests fail and the
    // result is null.
    const std::optional<AdFormat> last = ads.GetLastShown();
    if (last == AdFormat::Interstitial && ads.interstitial) {
        return Outcome(ads.interstitial->GetOutcome());
    }
    if (last == AdFormat::Rewarded && ads.reward) {
        return Outcome(ads.reward->GetOutcome());
    }
    return nullptr;
}

}  // namespace

void ReportServices(World& world, Report& out) {
    const AdsModule* ads = AdsModule::instance;
    // The module is reached through a static pointer, so it may belong to another world; in that
    // case the report gets no "ads" key at all.
    if (!ads || &ads->World() != &world) {
        return;
    }
    Report& entry = out["ads"];
    entry = Report::Object();
    entry["interstitialReady"] = ads->IsInterstitialReady();
    entry["rewardReady"] = ads->IsRewardReady();
    entry["cooldownOpen"] = ads->IsAdsTime();
    entry["cooldownTimer"] = ads->GetAdsTimer();
    entry["interstitialRetry"] = RetryAttempt(ads->interstitial);
    entry["rewardRetry"] = RetryAttempt(ads->reward);
    Report loads = Report::Object();
    loads["interstitial"] = LoadsRequested(ads->interstitial);
    loads["reward"] = LoadsRequested(ads->reward);
    entry["loadsRequested"] = std::move(loads);
    entry["lastOutcome"] = LastOutcome(*ads);
}

}  // namespace th
