#pragma once

#include <functional>

#include "platform/core/Sequence.h"

namespace th {

// A rewarded ad as the popups play it, a sequence of the popup that starts it: shows the ad
// under `placement`, reads the end flag once a frame (frames go on at time scale 0, so it works
// while a popup holds the game still), and after it first reads true waits one more frame, then
// calls `granted` only if the ad was watched. Without an advertising module it does nothing.
Sequence PlayRewardedAd(const char* placement, std::function<void()> granted);

}  // namespace th
