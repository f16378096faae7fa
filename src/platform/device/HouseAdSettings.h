#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/AdSdk.h"

namespace th {

// Who answers a full-screen house ad. In a window the player does, on the ad screen; without
// one a policy answers after the ad's length:
//   Watch        displayed, reward earned (rewarded), hidden
//   Cancel       displayed, hidden
//   Click        displayed, clicked, reward earned (rewarded), hidden
//   FailDisplay  display failed
//   Never        nothing at all
enum class AdWatch : std::uint8_t { Player, Watch, Cancel, Click, FailDisplay, Never };

// The command line's names of the policies ("watch", "cancel", "click", "fail-display",
// "never"); the player has none.
std::optional<AdWatch> AdWatchNamed(std::string_view name);

// How the local house network behaves. Every time counts the engine's unscaled time (frames
// times the step in a headless run), never the wall clock, so a fast headless run meets the
// same schedule as a window.
struct HouseAdSettings {
    float latency = 1;              // seconds from a request to its answer
    float fillRate = 1;             // share of loads that get an ad, 0 to 1
    float displayFailRate = 0;      // share of shows of a loaded ad that fail to display, 0 to 1
    float interstitialSeconds = 5;  // an interstitial's length: it can be closed after it
    float rewardedSeconds = 15;     // a rewarded ad's length: the reward comes at its end
    AdWatch watch = AdWatch::Watch;
};

// The files in the assets folder. Every value is checked for its form; on any problem the
// result is empty and `error` names the file, the setting and what is wrong in one line. A
// problem with the SDK key never quotes the key.
std::optional<AdDeployment> ReadAdDeployment(const std::string& path, std::string& error);
std::optional<HouseAdSettings> ReadHouseAdSettings(const std::string& path, std::string& error);

}  // namespace th
