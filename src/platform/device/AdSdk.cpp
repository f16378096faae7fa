/*
 * Names the ad enums and passes ad notices on to the listeners that components register. Each
 * typed Add method wraps its callback in one that picks the fields it needs from an AdNotice, so a
 * single list holds all kinds. Notify queues a notice with the attached world, and Deliver later
 * calls the matching listeners in the order they were added. Attach has to come before both
 * registering and notifying, since it empties the list and Notify drops notices while there is no
 * world.
 */
#include "platform/device/AdSdk.h"

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace th {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached by a value that matches no case. With no default label, compilers can warn when a
    // new enumerator is left out of the switch.
    return "unknown";
}

std::string_view AdErrorName(AdError error) {
    switch (error) {
        case AdError::None:
            return "none";
        case AdError::NoFill:
            return "no fill";
        case AdError::NotInitialised:
            return "not initialised";
        case AdError::UnknownAdUnit:
            return "unknown ad unit";
        case AdError::NotReady:
            return "not ready";
        case AdError::AlreadyShowing:
            return "already showing";
        case AdError::DisplayFailed:
            return "display failed";
        case AdError::SwitchedOff:
            return "switched off";
        case AdError::TimedOut:
            return "timed out";
    }
    return "unknown";
}

std::string_view AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Initialised:
            return "initialised";
        case AdEvent::BannerLoaded:
            return "banner loaded";
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::LoadFailed:
            return "load failed";
        case AdEvent::DisplayFailed:
            return "display failed";
        case AdEvent::Displayed:
            return "displayed";
        case AdEvent::Clicked:
            return "clicked";
        case AdEvent::Hidden:
            return "hidden";
        case AdEvent::RewardEarned:
            return "reward earned";
    }
    return "unknown";
}

// This event belongs to no format; the one passed here only fills the field, and Deliver does not
// compare it.
void AdSdk::AddInitialisedListener(const Component& owner, InitialisedListener listener) {
    Add(AdEvent::Initialised, AdFormat::Interstitial, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.configuration); });
}

// The format is a filler here too, as Deliver skips the comparison for banner notices.
void AdSdk::AddBannerLoadedListener(const Component& owner, UnitListener listener) {
    Add(AdEvent::BannerLoaded, AdFormat::Interstitial, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId); });
}

// Hears only notices of its own format: a listener for Rewarded is not called when an interstitial
// has loaded.
void AdSdk::AddLoadedListener(AdFormat format, const Component& owner, UnitListener listener) {
    Add(AdEvent::Loaded, format, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId); });
}

void AdSdk::AddLoadFailedListener(AdFormat format, const Component& owner, ErrorListener listener) {
    Add(AdEvent::LoadFailed, format, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId, n.error); });
}

void AdSdk::AddDisplayFailedListener(AdFormat format, const Component& owner, ErrorListener listener) {
    Add(AdEvent::DisplayFailed, format, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId, n.error); });
}

void AdSdk::AddDisplayedListener(AdFormat format, const Component& owner, UnitListener listener) {
    Add(AdEvent::Displayed, format, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId); });
}

void AdSdk::AddClickedListener(AdFormat format, const Component& owner, UnitListener listener) {
    Add(AdEvent::Clicked, format, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId); });
}

void AdSdk::AddHiddenListener(AdFormat format, const Component& owner, UnitListener listener) {
    Add(AdEvent::Hidden, format, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId); });
}

// The format is fixed to Rewarded, so a reward notice has to carry that format to reach these
// listeners.
void AdSdk::AddRewardEarnedListener(const Component& owner, RewardListener listener) {
    Add(AdEvent::RewardEarned, AdFormat::Rewarded, owner,
        [listener = std::move(listener)](const AdNotice& n) { listener(n.adUnitId, n.reward); });
}

// The owner is held as a Ref so that Deliver can tell when it is gone. Nothing looks for
// duplicates: a callback added twice is called twice.
void AdSdk::Add(AdEvent event, AdFormat format, const Component& owner,
                std::function<void(const AdNotice&)> call) {
    _listeners.push_back({event, format, Ref<const Component>(&owner), std::move(call)});
    // Comes after the push, so whatever this does finds the new listener already in the list.
    ListenerAdded(event, format);
}

void AdSdk::Attach(World& world) {
    // Listeners from an earlier world are not carried over to the new one.
    _listeners.clear();
    _world = &world;
}

// The listeners' handles point into the engine's object registry, which goes with the engine.
void AdSdk::Detach() {
    _listeners.clear();
    // From here on Notify drops what it is given, until the next Attach.
    _world = nullptr;
}

void AdSdk::Notify(AdNotice notice) {
    if (_world) {
        // The notice is moved into the closure because it has to outlive this call. The closure
        // also holds this object's address, so the object must still exist when the world runs it.
        _world->PostNotification([this, notice = std::move(notice)] { Deliver(notice); });
    }
}

// The owner decides at delivery, not when the notice was queued: a receiver removed in between
// is never called. Listeners added by a listener hear from the next notice on; each is copied
// before the call because adding one may move the others.
void AdSdk::Deliver(const AdNotice& notice) {
    // Cleared out before the count is taken, so the loop starts with living owners only.
    std::erase_if(_listeners, [](const Listener& listener) { return !listener.owner; });
    // These two events were registered under a filler format; comparing it would lose any notice
    // that carries another one.
    const bool perFormat = notice.event != AdEvent::Initialised && notice.event != AdEvent::BannerLoaded;
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index on each round, since a push_back during a call may reallocate the
        // list and leave an iterator dangling.
        const Listener& listener = _listeners[i];
        if (listener.event == notice.event && (!perFormat || listener.format == notice.format)) {
            const std::function<void(const AdNotice&)> call = listener.call;
            call(notice);
        }
    }
}

}  // namespace th
