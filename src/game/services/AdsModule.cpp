#include "game/services/AdsModule.h"

#include "platform/core/SceneObject.h"

namespace th {

AdsModule* AdsModule::instance = nullptr;

void AdsModule::OnCreate() {
    if (instance && instance != this) {
        Destroy(Object());
        return;
    }
    instance = this;
    Object().SurviveReloads();
}

void AdsModule::OnRemove() {
    if (instance == this) {
        instance = nullptr;
    }
}

bool AdsModule::IsInterstitialReady() const {
    return false;
}

void AdsModule::ShowInterstitial(const std::string& placement) {
    (void)placement;
}

bool AdsModule::IsRewardReady() const {
    return false;
}

void AdsModule::ShowReward(const std::string& placement) {
    (void)placement;
}

// With nothing shown, a show asked for ends at once, unwatched.
bool AdsModule::IsRewardEnd() const {
    return true;
}

bool AdsModule::IsRewardWatched() const {
    return false;
}

}  // namespace th
