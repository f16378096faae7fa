/*
 * Turns the ads module's end and watched flags into one sequence by polling them.
 */
#include "game/ui/RewardedAd.h"

#include "game/services/AdsModule.h"

namespace th {

Sequence PlayRewardedAd(const char* placement, std::function<void()> granted) {
    if (!AdsModule::instance) {
        co_return;
    }
    AdsModule::instance->ShowReward(placement);
    bool isEnd = false;
    while (!isEnd) {
        // Losing the module during the ad also ends the wait; the test after the loop keeps an
        // absent module from granting anything.
        isEnd = !AdsModule::instance || AdsModule::instance->IsRewardEnd();
        co_await Wait::Frame();
    }
    if (AdsModule::instance && AdsModule::instance->IsRewardWatched()) {
        granted();
    }
}

}  // namespace th
