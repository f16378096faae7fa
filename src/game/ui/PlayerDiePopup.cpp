/*
 * Adds a revival for a rewarded ad and a restart to the shared resurrection popup. OnCreate,
 * SetResurrectButtonStatus and Describe run the base version first, then handle this popup's own
 * two buttons, either of which the scene may leave unset.
 */
#include "game/ui/PlayerDiePopup.h"

#include "game/flow/GameController.h"
#include "game/services/AdsModule.h"
#include "game/ui/RewardedAd.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/ui/Button.h"

namespace th {

void PlayerDiePopup::OnCreate() {
    ResurrectionPopup::OnCreate();
    if (_restartGameButton) {
        _restartGameButton->AddClickListener(*this, [this] { RestartGame(); });
    }
    if (_adsResurrectButton) {
        _adsResurrectButton->AddClickListener(*this, [this] { AdsResurrect(); });
    }
}

void PlayerDiePopup::SetResurrectButtonStatus() {
    ResurrectionPopup::SetResurrectButtonStatus();
    if (_adsResurrectButton) {
        // Asked afresh at every look, so the button opens up once an ad is ready; without an
        // advertising module it stays uninteractable.
        _adsResurrectButton->SetInteractableWhile(
            *this, [] { return AdsModule::instance && AdsModule::instance->IsRewardReady(); });
    }
}

void PlayerDiePopup::ResurrectFallen() {
    if (GameController::instance) {
        GameController::instance->ResurrectPlayer();
    }
}

void PlayerDiePopup::AdsResurrect() {
    // The callback runs only after a watched ad and takes no gold: PayResurrection is not called
    // here.
    StartSequence(PlayRewardedAd("player_revive", [this] {
        ResurrectFallen();
        ClosePopup();
    }));
}

// The restart does not depend on game time: the popup holds it at 0 meanwhile.
void PlayerDiePopup::RestartGame() {
    Time().SetScale(1);
    if (GameController::instance) {
        GameController::instance->GameRestart();
    }
}

void PlayerDiePopup::Describe(Fields& f) {
    ResurrectionPopup::Describe(f);
    f("_adsResurrectButton", _adsResurrectButton);
    f("_restartGameButton", _restartGameButton);
}

}  // namespace th
