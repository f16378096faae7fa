#include "game/flow/GameController.h"

#include <algorithm>
#include <cmath>

#include "game/base/Building.h"
#include "game/base/Fort.h"
#include "game/base/Shop.h"
#include "game/combat/AllyController.h"
#include "game/combat/EnemyController.h"
#include "game/combat/PlayerController.h"
#include "game/flow/GameVariables.h"
#include "game/services/AdsModule.h"
#include "game/services/StatModule.h"
#include "game/ui/CameraMover.h"
#include "game/ui/Faid.h"
#include "game/ui/TutorModule.h"
#include "game/ui/UIController.h"
#include "platform/audio/SoundService.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Fields.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/device/Haptics.h"
#include "platform/device/PreferencesStore.h"

namespace th {

namespace {
constexpr const char* kRestartKey = "isRestart";
constexpr const char* kWaveEndPlacement = "building_level_up";
constexpr float kLaunchStepSeconds = 1.0f;
constexpr float kRestartFadeSeconds = 1.0f;
constexpr float kShortestCountdown = 30;
constexpr float kLongestCountdown = 90;
constexpr float kCountdownCutPerWave = 3;
// The countdown ticks aloud through its last seconds.
constexpr int kTickedSeconds = 5;
}  // namespace

GameController* GameController::instance = nullptr;

// ---- Life ----

void GameController::OnCreate() {
    instance = this;
    _calmMusic = Sound().Find("calm");
    _fightMusic = Sound().Find("fight");
    _waveStartSound = Sound().Find("wave_start");
    _waveWonSound = Sound().Find("wave_won");
    _tickSound = Sound().Find("countdown_tick");
    Time().SetScale(1);
    if (_gameVariables) {
        _totalMoney = _gameVariables->GetMoney();
    }
}

void GameController::OnRemove() {
    // Cleared only while it still points here, so a controller that has registered since keeps its
    // place.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameController::OnFirstFrame() {
    SetDefaultValues();
    Sound().PlayMusic(_calmMusic);
    if (_uiController) {
        _uiController->OpenStartPopup();
    }
}

void GameController::SetDefaultValues() {
    Time().SetScale(1);
    _isGameStart = false;
    _levelNumber = _gameVariables ? _gameVariables->GetCurrentLevel() : 0;
    // The first countdown is the scene's own length, unclamped.
    _waveTimer = _nextWaveTime;
    _waveNumber = 1;
    // LevelManager reads this key: while it is nonzero, a level number past the end of its list
    // gets the stored draw instead of a new one.
    Prefs().SetInt(kRestartKey, 1);
    Prefs().Save();
}

void GameController::OnFrame() {
    if (!_isGameStart) {
        return;
    }
    // The hero-defeat popup holds the time scale at 0 while it is open, which ends this check.
    if (Time().Scale() != 0 && _player && _player->IsDeath() && _uiController) {
        _uiController->OpenYouDiePopup();
    }
    if (!_isFight) {
        const float before = _waveTimer;
        _waveTimer -= Time().Delta();
        TickCountdown(before);
        if (_waveTimer < 0) {
            StartSequence(WaveLaunch());
        }
    } else if (IsAllEnemyDeath()) {
        EndWave();
    }
}

// An empty wave never counts as won: the cave's list is empty during the first second of every
// wave, before its raiders exist.
bool GameController::IsAllEnemyDeath() const {
    if (!_enemys || _enemys->empty()) {
        return false;
    }
    for (const Ref<EnemyController>& raider : *_enemys) {
        // A null reference passes as dead, so a raider whose object is gone cannot hold up the end
        // of the wave.
        if (raider && !raider->IsDeath()) {
            return false;
        }
    }
    return true;
}

// A tick as the countdown passes each of its last whole seconds, 5 to 1; the horn of the
// wave launch stands for 0.
void GameController::TickCountdown(float before) {
    const float passed = std::ceil(_waveTimer);
    if (passed < std::ceil(before) && passed >= 1 && passed <= kTickedSeconds) {
        Sound().PlayInterface(_tickSound);
    }
}

// ---- Resources ----

void GameController::AddWood(int value) {
    Haptics().Pulse(HapticPulse::Light);
    _woodCount += value;
}

void GameController::SpendWood(int value) {
    Haptics().Pulse(HapticPulse::Light);
    _woodCount -= value;
}

void GameController::AddMoney(int value) {
    Haptics().Pulse(HapticPulse::Light);
    _levelMoney = SaturatingAdd(_levelMoney, value);
    if (_gameVariables) {
        _gameVariables->ChangeMoney(value);
        _totalMoney = _gameVariables->GetMoney();
    }
}

// ---- Start and waves ----

void GameController::GameStart() {
    if (_isGameStart) {
        return;
    }
    Log().Write("Start Game");
    // OnFrame does nothing until this is set, so the first countdown begins to run here.
    _isGameStart = true;
    if (_uiController) {
        _uiController->ViewGameOverlay();
    }
    // The wave number is always 1 here: the start event names the first wave, not the level.
    if (StatModule* stat = StatModule::Instance()) {
        stat->GameStart(_waveNumber);
    }
    PointCameraAt(_player.Get());
    if (_tutorModule) {
        _tutorModule->StartTutor();
    }
}

void GameController::WaveStart() {
    StartSequence(WaveLaunch());
}

// Nothing stops a launch once begun; a second WaveStart runs beside it.
Sequence GameController::WaveLaunch() {
    if (_waveNumber == 1 && _tutorModule) {
        _tutorModule->StartTutor(2);
    }
    _isFight = true;
    Haptics().Pulse(HapticPulse::Warning);
    Sound().PlayInterface(_waveStartSound);
    Sound().PlayMusic(_fightMusic);
    if (_uiController) {
        _uiController->StartWavePopup();
    }
    PointCameraAt(_enemyCave.Get());
    co_await Wait::Seconds(kLaunchStepSeconds);

    if (_enemyCave) {
        _enemyCave->SpawnEnemys();
        _enemys = _enemyCave->GetAllEnemys();
    }
    if (_barrack) {
        _barrack->SpawnAllyes();
        _allyes = _barrack->GetAllAllyes();
    }
    const Ref<Building> gate = _fort ? _fort->GetMainGate() : nullptr;
    BuildTargetLists(gate);
    if (_enemys) {
        for (const Ref<EnemyController>& raider : *_enemys) {
            if (raider) {
                raider->SetTargetsList(_enemyTargets);
            }
        }
    }
    co_await Wait::Seconds(kLaunchStepSeconds);

    PointCameraAt(_barrack.Get());
    co_await Wait::Seconds(kLaunchStepSeconds);

    if (_allyes) {
        for (const Ref<AllyController>& soldier : *_allyes) {
            if (soldier) {
                soldier->SetTargetsList(_allyTargets);
                soldier->SetGate(gate);
            }
        }
    }
    co_await Wait::Seconds(kLaunchStepSeconds);

    PointCameraAt(_player.Get());
}

// Raiders go for the main gate first, then the soldiers, the barrack, fort and shop buildings
// (standing or not) and the hero; soldiers for the raiders in the order they came.
void GameController::BuildTargetLists(const Ref<Building>& gate) {
    auto enemyTargets = std::make_shared<TargetList>();
    if (gate) {
        enemyTargets->push_back(gate);
    }
    if (_allyes) {
        for (const Ref<AllyController>& ally : *_allyes) {
            enemyTargets->push_back(ally);
        }
    }
    for (const Ref<Building>& building :
         {_barrack ? _barrack->GetBuilding() : nullptr, _fort ? _fort->GetBuilding() : nullptr,
          _shop ? _shop->GetBuilding() : nullptr}) {
        if (building) {
            enemyTargets->push_back(building);
        }
    }
    if (_player) {
        enemyTargets->push_back(_player);
    }
    _enemyTargets = std::move(enemyTargets);

    auto allyTargets = std::make_shared<TargetList>();
    if (_enemys) {
        for (const Ref<EnemyController>& raider : *_enemys) {
            allyTargets->push_back(raider);
        }
    }
    _allyTargets = std::move(allyTargets);
}

void GameController::EndWave() {
    Haptics().Pulse(HapticPulse::Success);
    Sound().PlayInterface(_waveWonSound);
    Sound().PlayMusic(_calmMusic);
    if (_uiController) {
        _uiController->OpenWinPopup();
    }
    const int won = _waveNumber;
    if (StatModule* stat = StatModule::Instance()) {
        stat->GameEnd(true, won);
    }
    if (_gameVariables) {
        _gameVariables->NextLevel();
    }
    _isFight = false;
    _waveNumber = won + 1;
    _waveTimer = std::clamp(_nextWaveTime - kCountdownCutPerWave * static_cast<float>(won),
                            kShortestCountdown, kLongestCountdown);
    DeleteCorpses();
    if (AdsModule::instance && AdsModule::instance->IsInterstitialReady()) {
        AdsModule::instance->ShowInterstitial(kWaveEndPlacement);
    }
}

// The spawners empty their lists, which are this controller's lists too.
void GameController::DeleteCorpses() {
    if (_enemyCave) {
        _enemyCave->DeleteArmy();
    }
    if (_barrack) {
        _barrack->DeleteArmy();
    }
}

void GameController::PointCameraAt(Component* target) {
    // With no target the camera keeps following whatever it had before.
    if (_camerMover && target) {
        _camerMover->SetTarget(&target->Transform());
    }
}

// ---- Defeat and restart ----

void GameController::GameLose() {
    if (!_isGameStart) {
        return;
    }
    // Halts OnFrame, so no countdown launches a wave during the fade, and turns a repeated loss
    // away at the test above. GameRestart has no such test: each call reports a game end and
    // starts a fade.
    _isGameStart = false;
    GameRestart();
}

// The restart button stays on screen through the fade: one press counts until the reload
// builds the level, and with it this flag, anew.
void GameController::GameRestart() {
    if (_isRestarting) {
        return;
    }
    _isRestarting = true;
    if (StatModule* stat = StatModule::Instance()) {
        stat->GameEnd(false, _waveNumber);
    }
    StartSequence(Restart());
}

// Counted in unscaled time frame by frame, from the frame of the call: the hero-defeat popup
// keeps the time scale at 0 all the while.
Sequence GameController::Restart() {
    if (_uiController && _uiController->faid) {
        _uiController->faid->FaidOn(kRestartFadeSeconds);
    }
    float t = 0;
    // Time is added before each wait, so at 0.25 seconds a frame the loop waits four frames and
    // then leaves with t at 1.
    do {
        t += Time().UnscaledDelta();
        co_await Wait::Frame();
    } while (t < kRestartFadeSeconds);
    Time().SetScale(1);
    World().RequestSceneLoad(World().ActiveSceneName());
}

void GameController::ResurrectAllAllyes() {
    Haptics().Pulse(HapticPulse::Heavy);
    if (!_allyes) {
        return;
    }
    // This is the barrack's own list, so the call reaches the current wave's soldiers, and nobody
    // once EndWave has had it emptied.
    for (const Ref<AllyController>& soldier : *_allyes) {
        if (soldier) {
            soldier->Resurrect();
        }
    }
}

void GameController::ResurrectPlayer() {
    Haptics().Pulse(HapticPulse::Heavy);
    if (_player) {
        _player->Resurrect();
    }
}

void GameController::Describe(Fields& f) {
    f("_camerMover", _camerMover);
    f("_nextWaveTime", _nextWaveTime);
    f("_enemyCave", _enemyCave);
    f("_fort", _fort);
    f("_barrack", _barrack);
    f("_shop", _shop);
    f("_player", _player);
    f("_statModule", _statModule);
    f("_gameVariables", _gameVariables);
    f("_uiController", _uiController);
    f("_tutorModule", _tutorModule);
    // Each bound call captures this controller by pointer, so it must not be invoked after the
    // controller is gone.
    f.Call("GameStart", [this] { GameStart(); });
    f.Call("WaveStart", [this] { WaveStart(); });
    f.Call("GameLose", [this] { GameLose(); });
    f.Call("GameRestart", [this] { GameRestart(); });
    f.Call("ResurrectAllAllyes", [this] { ResurrectAllAllyes(); });
    f.Call("ResurrectPlayer", [this] { ResurrectPlayer(); });
}

}  // namespace th
