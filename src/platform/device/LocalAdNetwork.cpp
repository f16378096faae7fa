#include "platform/device/LocalAdNetwork.h"

#include <utility>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"

namespace th {
namespace {

// The network draws its chances from a stream of its own, so ads never shift the game's.
constexpr std::uint64_t kChanceStream = 0x6164'6e65'7477'6f72;
// How long past its length a show may go without a word before it counts as failed to display.
constexpr double kShowPatience = 30;

const AdReward kHouseReward{"reward", 1};

}  // namespace

LocalAdNetwork::LocalAdNetwork(std::optional<HouseAdSetup> setup, std::uint64_t seed, DebugLog& log)
    : _switchedOff(!setup), _log(log), _random(seed ^ kChanceStream) {
    if (setup) {
        _deployment = std::move(setup->deployment);
        _settings = setup->settings;
    }
}

void LocalAdNetwork::Initialize() {
    if (_switchedOff) {
        return;
    }
    // A wrong key leaves `_initialised` false, so later loads of a known unit fail with
    // NotInitialised.
    if (_sdkKey != _deployment.sdkKey) {
        _log.Warn("ad network: the SDK key given is not this deployment's; no ad will load");
        return;
    }
    // Set at once, not when the Initialised event goes out, so loads asked for in between are
    // already accepted.
    _initialised = true;
    After(_settings.latency,
          [this] { Notify({.event = AdEvent::Initialised, .configuration = {.networkName = "house"}}); });
}

// ---- Banner ----

bool LocalAdNetwork::IsBannerUnit(const std::string& adUnitId) const {
    if (_switchedOff) {
        return false;
    }
    if (adUnitId != _deployment.bannerAdUnitId) {
        _log.Warn("ad network: a banner call named an ad unit that is not the deployment's banner; ignored");
        return false;
    }
    return true;
}

// The house banner needs no inventory: it always arrives, after the latency.
void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition) {
    // A repeated create is ignored, so one banner does not announce itself as loaded twice.
    if (!IsBannerUnit(adUnitId) || _banner.created) {
        return;
    }
    _banner.created = true;
    After(_settings.latency, [this, adUnitId] {
        _banner.loaded = true;
        Notify({.event = AdEvent::BannerLoaded, .adUnitId = adUnitId});
    });
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color colour) {
    if (IsBannerUnit(adUnitId)) {
        _banner.background = colour;
    }
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (IsBannerUnit(adUnitId)) {
        // The wish to show is kept apart from `loaded`, so it may be recorded before the banner
        // has arrived.
        _banner.shown = true;
    }
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    if (IsBannerUnit(adUnitId)) {
        _banner.shown = false;
    }
}

// ---- Full-screen ads ----

AdError LocalAdNetwork::Refusal(AdFormat format, const std::string& adUnitId) const {
    // The order decides which reason is reported: a wrong unit id before initialisation gives
    // UnknownAdUnit, not NotInitialised.
    if (_switchedOff) {
        return AdError::SwitchedOff;
    }
    if (adUnitId != _deployment.UnitId(format)) {
        return AdError::UnknownAdUnit;
    }
    return _initialised ? AdError::None : AdError::NotInitialised;
}

void LocalAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    if (const AdError refusal = Refusal(format, adUnitId); refusal != AdError::None) {
        // A refusal is notified within the call itself, unlike the fill or no-fill answer, which
        // waits for the latency.
        Notify({.event = AdEvent::LoadFailed, .format = format, .adUnitId = adUnitId, .error = refusal});
        return;
    }
    // Drawn at the request and not at the answer, so the order of the draws follows the order of
    // the calls whatever the latency is.
    const bool fills = Chance(_settings.fillRate);
    After(_settings.latency, [this, format, adUnitId, fills] {
        if (fills) {
            // There is one flag per format, so two filled loads before a show still give one ad to
            // show.
            Ready(format) = true;
            Notify({.event = AdEvent::Loaded, .format = format, .adUnitId = adUnitId});
        } else {
            Notify({.event = AdEvent::LoadFailed,
                    .format = format,
                    .adUnitId = adUnitId,
                    .error = AdError::NoFill});
        }
    });
}

bool LocalAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    return Refusal(format, adUnitId) == AdError::None && _ready[static_cast<std::size_t>(format)];
}

void LocalAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId) {
    AdError refusal = Refusal(format, adUnitId);
    if (refusal == AdError::None && _show) {
        refusal = AdError::AlreadyShowing;
    } else if (refusal == AdError::None && !Ready(format)) {
        refusal = AdError::NotReady;
    }
    if (refusal != AdError::None) {
        Notify({.event = AdEvent::DisplayFailed, .format = format, .adUnitId = adUnitId, .error = refusal});
        return;
    }
    Ready(format) = false;  // a shown ad is used up, whatever becomes of the show
    // Drawn for every show, so runs with one seed meet the same chances whoever answers.
    const bool displayFails = Chance(_settings.displayFailRate);
    if (displayFails || _settings.watch == AdWatch::FailDisplay) {
        Notify({.event = AdEvent::DisplayFailed,
                .format = format,
                .adUnitId = adUnitId,
                .error = AdError::DisplayFailed});
        return;
    }
    _show = Show{format, adUnitId, ++_shows};
    After(Length(format) + kShowPatience, [this, number = _shows] { TimeOut(number); });
    if (_settings.watch == AdWatch::Never) {
        return;  // on screen, and never a word about it
    }
    _show->answered = true;
    Notify({.event = AdEvent::Displayed, .format = format, .adUnitId = adUnitId});
    if (_settings.watch != AdWatch::Player) {
        After(Length(format), [this] { AnswerByPolicy(); });
    }
}

// A show that never said it was displayed ends as a display failure; the next load may be asked
// for at once, as after any failure.
void LocalAdNetwork::TimeOut(std::uint64_t show) {
    if (!_show || _show->number != show || _show->answered) {
        return;
    }
    Notify({.event = AdEvent::DisplayFailed,
            .format = _show->format,
            .adUnitId = _show->adUnitId,
            .error = AdError::TimedOut});
    _show.reset();
}

float LocalAdNetwork::Length(AdFormat format) const {
    return format == AdFormat::Interstitial ? _settings.interstitialSeconds : _settings.rewardedSeconds;
}

void LocalAdNetwork::Click() {
    if (_show && !_show->clicked) {
        _show->clicked = true;
        Notify({.event = AdEvent::Clicked, .format = _show->format, .adUnitId = _show->adUnitId});
    }
}

void LocalAdNetwork::EarnReward() {
    if (_show && _show->format == AdFormat::Rewarded && !_show->rewarded) {
        _show->rewarded = true;
        Notify({.event = AdEvent::RewardEarned,
                .format = AdFormat::Rewarded,
                .adUnitId = _show->adUnitId,
                .reward = kHouseReward});
    }
}

void LocalAdNetwork::Close() {
    if (_show) {
        // The event is built from `_show`, so the reset has to come after it.
        Notify({.event = AdEvent::Hidden, .format = _show->format, .adUnitId = _show->adUnitId});
        _show.reset();
    }
}

// At the end of the ad's length.
void LocalAdNetwork::AnswerByPolicy() {
    // Watch, Cancel and Click are the policies that get this far. Close comes last because it
    // clears the show that Click and EarnReward need; for an interstitial EarnReward does nothing.
    if (_settings.watch == AdWatch::Click) {
        Click();
    }
    if (_settings.watch != AdWatch::Cancel) {
        EarnReward();
    }
    Close();
}

// ---- Time and chance ----

bool LocalAdNetwork::Chance(float rate) {
    const float roll = _random.Value();  // in [0, 1], both ends included
    // The strict comparison makes a rate of 0 fail even on a roll of 0, and the second test makes
    // a rate of 1 pass even on a roll of 1. At 0.25 a roll of 0.2 passes and 0.25 does not. The
    // roll is taken even when the rate settles the result, so changing a rate does not shift later
    // draws.
    return roll < rate || rate >= 1;
}

double LocalAdNetwork::Now() const {
    return (AttachedWorld() ? AttachedWorld()->Time().UnscaledTime() : 0.0) + FrameClock::Seconds(_heldTicks);
}

void LocalAdNetwork::After(double seconds, std::function<void()> answer) {
    // The key is the due time: a latency of 1 asked for at 10 seconds is due in the first frame at
    // 11 or later.
    _due.emplace(Now() + seconds, std::move(answer));
}

// Answers come due by the frame's own unscaled time, so a load asked for in a frame is answered
// in the first frame at least the latency later, never within the frame it was asked in.
void LocalAdNetwork::BeginFrame() {
    AnswerDue();
}

void LocalAdNetwork::Hold(double seconds) {
    _heldTicks += FrameClock::TicksOf(seconds);
    AnswerDue();
}

void LocalAdNetwork::AnswerDue() {
    const double now = Now();
    std::vector<std::function<void()>> due;
    while (!_due.empty() && _due.begin()->first <= now) {
        due.push_back(std::move(_due.begin()->second));
        _due.erase(_due.begin());
    }
    for (const auto& answer : due) {
        answer();
    }
}

}  // namespace th
