#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {

class Component;
class World;

// The full-screen formats, one show per loaded ad. The banner has operations of its own.
enum class AdFormat : std::uint8_t { Interstitial, Rewarded };

// Why a load or a show failed; the failure listeners get it as the SDK's error code.
enum class AdError : std::int32_t {
    None = 0,
    NoFill = 1,          // the network had no ad to give
    NotInitialised = 2,  // loads need Initialize with the deployment's SDK key first
    UnknownAdUnit = 3,   // not the deployment's unit of that format
    NotReady = 4,        // a show with nothing loaded
    AlreadyShowing = 5,  // another full-screen ad is on screen
    DisplayFailed = 6,   // a loaded ad that could not be displayed
    SwitchedOff = 7,     // the run has no usable ad deployment
    TimedOut = 8,        // a show that got no answer within its length and half a minute more
};

// The one place a banner is put: the interface keeps its controls above it.
enum class BannerPosition : std::uint8_t { BottomCenter };

enum class AdEvent : std::uint8_t {
    Initialised,
    BannerLoaded,
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,
    Clicked,
    Hidden,
    RewardEarned,
};

std::string_view AdFormatName(AdFormat format);
std::string_view AdErrorName(AdError error);
std::string_view AdEventName(AdEvent event);

// The values a build is deployed with: the SDK key (86 letters and digits) and the three ad unit
// identifiers (16 lowercase hexadecimal digits each). They are settings of the deployment, never
// of the code; the key is a secret and is never written to a log.
struct AdDeployment {
    std::string sdkKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;

    const std::string& UnitId(AdFormat format) const {
        return format == AdFormat::Interstitial ? interstitialAdUnitId : rewardedAdUnitId;
    }
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// What the SDK reports once it has initialised.
struct AdSdkConfiguration {
    std::string networkName;
};

// One notification as it is delivered. Every member has a default, so a notice names only what
// its event carries.
struct AdNotice {
    AdEvent event = AdEvent::Initialised;
    AdFormat format = AdFormat::Interstitial;  // for the full-screen events
    std::string adUnitId{};
    AdError error = AdError::None;       // load and display failures
    AdReward reward{};                   // reward earned
    AdSdkConfiguration configuration{};  // initialised
};

// The ad mediation SDK as the game uses it.
//
// Every notification is queued on the engine's frame and delivered at frame step 2, on the frame
// thread, to the listeners registered for it at that moment. A listener belongs to a component
// and is dropped once that component's object is removed: a notification that was queued for a
// receiver removed since never reaches it. Operations never call a listener from inside the
// call; even a refusal comes as a notification on the next frame.
class AdSdk {
public:
    using UnitListener = std::function<void(const std::string& adUnitId)>;
    using ErrorListener = std::function<void(const std::string& adUnitId, AdError error)>;
    using RewardListener = std::function<void(const std::string& adUnitId, const AdReward& reward)>;
    using InitialisedListener = std::function<void(const AdSdkConfiguration& configuration)>;

    virtual ~AdSdk() = default;

    // The values this run was deployed with; empty when ads are switched off.
    virtual const AdDeployment& Deployment() const = 0;

    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts initialisation; the initialised notification follows. Loads may be asked for at
    // once, without waiting for it.
    virtual void Initialize() = 0;

    // The banner: created hidden, loads by itself, drawn while shown.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color colour) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Full-screen units. Every load is answered once, with loaded or load failed. A show takes
    // the loaded ad; it is answered with display failed, or with displayed and then (as the
    // viewer acts) clicked, reward earned (rewarded only) and hidden.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

    void AddInitialisedListener(const Component& owner, InitialisedListener listener);
    void AddBannerLoadedListener(const Component& owner, UnitListener listener);
    void AddLoadedListener(AdFormat format, const Component& owner, UnitListener listener);
    void AddLoadFailedListener(AdFormat format, const Component& owner, ErrorListener listener);
    void AddDisplayFailedListener(AdFormat format, const Component& owner, ErrorListener listener);
    void AddDisplayedListener(AdFormat format, const Component& owner, UnitListener listener);
    void AddClickedListener(AdFormat format, const Component& owner, UnitListener listener);
    void AddHiddenListener(AdFormat format, const Component& owner, UnitListener listener);
    void AddRewardEarnedListener(const Component& owner, RewardListener listener);

    // The engine's side. An engine attaches itself when it is made and detaches before its
    // objects are gone; notifications are queued only while attached.
    void Attach(World& world);
    void Detach();
    // Frame step 2, before the queued notifications are delivered: whatever has come due by the
    // frame's unscaled time is queued now, so it reaches the game in this frame.
    virtual void BeginFrame() {}

protected:
    World* AttachedWorld() const { return _world; }
    // Queues the notice for delivery at the next frame step 2.
    void Notify(AdNotice notice);
    // Seen by every listener added, in order (a double keeps a journal of them).
    virtual void ListenerAdded(AdEvent, AdFormat) {}

private:
    struct Listener {
        AdEvent event;
        AdFormat format;
        Ref<const Component> owner;
        std::function<void(const AdNotice&)> call;
    };
    void Add(AdEvent event, AdFormat format, const Component& owner,
             std::function<void(const AdNotice&)> call);
    void Deliver(const AdNotice& notice);

    World* _world = nullptr;
    std::vector<Listener> _listeners;
};

}  // namespace th
