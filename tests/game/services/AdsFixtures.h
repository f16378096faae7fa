#pragma once

#include <string>

#include "game/services/AdsInterstitial.h"
#include "game/services/AdsModule.h"
#include "game/services/AdsReward.h"
#include "platform/core/FrameClock.h"
#include "support/TestEngine.h"

namespace th {

constexpr float kAdFrame = 1.0f / 64;  // exact in binary, so timers land on whole frames

// The advertising module from the shared services template; `moduleSettings` are members of its
// AdsModule ("\"adsCooldown\": 1"), `objects` more objects, each written ", {...}".
inline std::string AdsSceneJson(const std::string& moduleSettings = "", const std::string& objects = "") {
    return R"({"import": [")" TH_SOURCE_DIR R"(/assets/templates/services.json"],
  "objects": [{"id": "ads", "template": "ads_module", "set": {"AdsModule": {)" +
           moduleSettings + "}}}" + objects + "]}";
}

// One advertising module over the scripted ad network, stepped in frames of kAdFrame. The test
// plays the network: each notification it sends arrives at the next step.
class AdsWorld {
public:
    explicit AdsWorld(const std::string& moduleSettings = "", const std::string& objects = "") {
        t.Load(AdsSceneJson(moduleSettings, objects));
    }

    AdsModule& module() { return *AdsModule::instance; }
    AdsReward& reward() { return *module().reward; }
    AdsInterstitial& interstitial() { return *module().interstitial; }
    ScriptedAdSdk& network() { return t.Ads(); }
    double Now() { return t.engine.Time().GameTime(); }

    void Step(int frames = 1) { t.Step(frames, kAdFrame); }
    void StepSeconds(float seconds) { t.StepSeconds(seconds, kAdFrame); }

    // The format's controller, for tests that hold for both.
    void Show(AdFormat format, const std::string& placement) {
        if (format == AdFormat::Interstitial) {
            interstitial().ShowInterstitials(placement);
        } else {
            reward().ShowReward(placement);
        }
    }
    bool IsEnd(AdFormat format) {
        return format == AdFormat::Interstitial ? interstitial().IsInterstitialEnd() : reward().IsRewardEnd();
    }
    int RetryAttempt(AdFormat format) {
        return format == AdFormat::Interstitial ? interstitial().GetRetryAttempt()
                                                : reward().GetRetryAttempt();
    }
    AdShowRecord Outcome(AdFormat format) {
        return format == AdFormat::Interstitial ? interstitial().GetOutcome() : reward().GetOutcome();
    }
    std::size_t Loads(AdFormat format) { return network().LoadTimes(format).size(); }

    // A load of the format completes; the controller hears of it at once.
    void Load(AdFormat format) {
        network().CompleteLoad(format);
        Step();
    }

    TestEngine t;
};

}  // namespace th
