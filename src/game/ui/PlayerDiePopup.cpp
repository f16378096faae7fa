#include "game/ui/PlayerDiePopup.h"

#include "game/flow/GameController.h"
#include "game/services/AdsModule.h"
#include "game/ui/GoldResurrection.h"
#include "game/ui/Popup.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/ui/Button.h"

namespace th {

namespace {
constexpr const char* kRevivePlacement = "player_revive";
}

void PlayerDiePopup::OnCreate() {
    _popup = GetComponent<Popup>();
    if (_restartGameButton) {
        _restartGameButton->AddClickListener(*this, [this] { RestartGame(); });
    }
    if (_adsResurrectButton) {
        _adsResurrectButton->AddClickListener(*this, [this] { AdsResurrect(); });
    }
    if (_resurrectButton) {
        _resurrectButton->AddClickListener(*this, [this] { Resurrect(); });
        ShowResurrectCost(*_resurrectButton, _resurrectCost);
    }
}

void PlayerDiePopup::OnFrame() {
    SetResurrectButtonStatus();
    if (_popup && _popup->IsOpen()) {
        Time().SetScale(0);
    }
}

void PlayerDiePopup::SetResurrectButtonStatus() {
    if (_resurrectButton) {
        _resurrectButton->SetInteractable(CanPayResurrection(_resurrectCost));
    }
    if (_adsResurrectButton) {
        _adsResurrectButton->SetInteractable(AdsModule::instance && AdsModule::instance->IsRewardReady());
    }
}

void PlayerDiePopup::Resurrect() {
    PayResurrection(_resurrectCost);
    if (GameController::instance) {
        GameController::instance->ResurrectPlayer();
    }
    ClosePopup();
}

void PlayerDiePopup::ClosePopup() {
    Time().SetScale(1);
    if (_popup) {
        _popup->ClosePopup();
    }
}

void PlayerDiePopup::AdsResurrect() {
    StartSequence(AdsResurrection());
}

// The end flag is read once a frame; frames go on at time scale 0, so this works while the
// popup holds the world still.
Sequence PlayerDiePopup::AdsResurrection() {
    if (!AdsModule::instance) {
        co_return;
    }
    AdsModule::instance->ShowReward(kRevivePlacement);
    bool isEnd = false;
    while (!isEnd) {
        isEnd = !AdsModule::instance || AdsModule::instance->IsRewardEnd();
        co_await Wait::Frame();
    }
    if (AdsModule::instance && AdsModule::instance->IsRewardWatched()) {
        if (GameController::instance) {
            GameController::instance->ResurrectPlayer();
        }
        ClosePopup();
    }
}

void PlayerDiePopup::RestartGame() {
    Time().SetScale(1);
    if (GameController::instance) {
        GameController::instance->GameRestart();
    }
}

void PlayerDiePopup::Describe(Fields& f) {
    f("_resurrectCost", _resurrectCost);
    f("_resurrectButton", _resurrectButton);
    f("_adsResurrectButton", _adsResurrectButton);
    f("_restartGameButton", _restartGameButton);
}

}  // namespace th
