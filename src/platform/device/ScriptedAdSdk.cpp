/*
 * Lets a test stand on the network's side of an ad SDK. Calls from the game go into one journal;
 * beyond that, a load notes its game time and a show is counted and uses up the loaded ad. The
 * test's methods become Notify calls that carry the deployment's own unit ids. Readiness is kept
 * per format, set by CompleteLoad and cleared by ShowAd, so those two link the sides.
 */
#include "platform/device/ScriptedAdSdk.h"

#include <sstream>

#include "platform/core/FrameClock.h"
#include "platform/core/World.h"

namespace th {

// Values of the deployment's form, so the game's checks of them pass.
ScriptedAdSdk::ScriptedAdSdk()
    : _deployment{"ScriptedAdSdkKey" + std::string(70, 'k'), "ba00000000000001", "1e00000000000002",
                  "2e00000000000003"} {}

void ScriptedAdSdk::SetSdkKey(const std::string& key) {
    _sdkKey = key;
    _journal.push_back("SetSdkKey");
}

void ScriptedAdSdk::Initialize() {
    _journal.push_back("Initialize");
}

void ScriptedAdSdk::CreateBanner(const std::string& adUnitId, BannerPosition) {
    _journal.push_back("CreateBanner " + adUnitId + " bottom centre");
}

void ScriptedAdSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color colour) {
    std::ostringstream line;
    line << "SetBannerBackgroundColor " << adUnitId << ' ' << colour.r << ' ' << colour.g << ' ' << colour.b
         << ' ' << colour.a;
    _journal.push_back(line.str());
}

void ScriptedAdSdk::ShowBanner(const std::string& adUnitId) {
    _journal.push_back("ShowBanner " + adUnitId);
}

void ScriptedAdSdk::HideBanner(const std::string& adUnitId) {
    _journal.push_back("HideBanner " + adUnitId);
}

void ScriptedAdSdk::LoadAd(AdFormat format, const std::string& adUnitId) {
    _journal.push_back("LoadAd " + std::string(AdFormatName(format)) + " " + adUnitId);
    // Without an attached world there is no clock to read, so the load is noted at 0 and the list
    // still gains one entry per call.
    _loadTimes[Index(format)].push_back(AttachedWorld() ? AttachedWorld()->Time().GameTime() : 0.0);
}

bool ScriptedAdSdk::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    // Both must hold: a loaded ad of one format is not ready under the other format's unit id.
    return _ready[Index(format)] && adUnitId == _deployment.UnitId(format);
}

void ScriptedAdSdk::ShowAd(AdFormat format, const std::string& adUnitId) {
    _journal.push_back("ShowAd " + std::string(AdFormatName(format)) + " " + adUnitId);
    // The ad is used up even if the test then sends FailDisplay; only another CompleteLoad makes
    // the format ready again.
    _ready[Index(format)] = false;
    ++_shows[Index(format)];
}

void ScriptedAdSdk::ListenerAdded(AdEvent event, AdFormat format) {
    // These two events belong to no full-screen format, so the format passed with them is left out
    // of the line.
    const bool perFormat = event != AdEvent::Initialised && event != AdEvent::BannerLoaded;
    _journal.push_back("listen " + std::string(AdEventName(event)) +
                       (perFormat ? " " + std::string(AdFormatName(format)) : std::string()));
}

void ScriptedAdSdk::Send(AdEvent event, AdFormat format, AdError error) {
    Notify({.event = event, .format = format, .adUnitId = _deployment.UnitId(format), .error = error});
}

void ScriptedAdSdk::FinishInitialising() {
    Notify({.event = AdEvent::Initialised, .configuration = {.networkName = "scripted"}});
}

void ScriptedAdSdk::LoadBanner() {
    Notify({.event = AdEvent::BannerLoaded, .adUnitId = _deployment.bannerAdUnitId});
}

void ScriptedAdSdk::CompleteLoad(AdFormat format) {
    // Set before the notification, so a listener that asks IsAdReady on hearing Loaded is told
    // yes.
    _ready[Index(format)] = true;
    Send(AdEvent::Loaded, format);
}

void ScriptedAdSdk::FailLoad(AdFormat format, AdError error) {
    // Readiness is left alone: an ad loaded earlier stays ready.
    Send(AdEvent::LoadFailed, format, error);
}

void ScriptedAdSdk::FailDisplay(AdFormat format, AdError error) {
    Send(AdEvent::DisplayFailed, format, error);
}

void ScriptedAdSdk::Display(AdFormat format) {
    Send(AdEvent::Displayed, format);
}

void ScriptedAdSdk::Click(AdFormat format) {
    Send(AdEvent::Clicked, format);
}

void ScriptedAdSdk::EarnReward() {
    // Built here because Send has no way to carry a reward.
    Notify({.event = AdEvent::RewardEarned,
            .format = AdFormat::Rewarded,
            .adUnitId = _deployment.rewardedAdUnitId,
            .reward = {"reward", 1}});
}

void ScriptedAdSdk::Hide(AdFormat format) {
    Send(AdEvent::Hidden, format);
}

}  // namespace th
