#pragma once

#include <memory>

#include "game/base/Barrack.h"
#include "game/base/EnemyCave.h"
#include "game/combat/TargetList.h"
#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class Building;
class CameraMover;
class Fort;
class GameVariables;
class PlayerController;
class Shop;
class StatModule;
class TutorModule;
class UIController;

// The hub of one play-through, from the loading of the scene to the next reload: started or
// not, the wave countdown and number, the fight, the wood (memory only) and the gold (mirrored
// from the stored progress), and the target lists handed to both armies at each wave.
//
// Start popup -> GameStart -> countdown -> wave launch (a sequence with one-second steps) ->
// fight -> every raider dead -> EndWave (stored level + 1, next countdown) -> countdown ...;
// the hero dead -> the defeat popup -> GameRestart -> a one-second fade in unscaled time ->
// the scene reloaded by name, keeping the stored level and gold and the surviving modules.
//
// References the scene leaves unset are skipped. Analytics goes to the live module
// (StatModule::Instance()), not to `_statModule`: after a reload the scene's own copy has
// removed itself, and the live module's timer is the one that counted the play time.
class GameController final : public Component {
public:
    // The controller of the loaded scene, or null.
    static GameController* instance;

    // Queries.
    float GetNextWaveMaxTimer() const { return _nextWaveTime; }
    // 0 while a fight is on.
    float GetNextWaveTimer() const { return _isFight ? 0 : _waveTimer; }
    int GetWaveNumber() const { return _waveNumber; }
    bool IsFight() const { return _isFight; }
    // The player has started the play-through (and no loss has ended it).
    bool IsGameStart() const { return _isGameStart; }
    int GetTotalMoney() const { return _totalMoney; }
    int GetLevelMoney() const { return _levelMoney; }
    int GetWoodCount() const { return _woodCount; }
    float GetLevelNumber() const { return static_cast<float>(_levelNumber); }
    // The parts of the play-through the scene gave the controller.
    Ref<Barrack> GetBarrack() const { return _barrack; }
    Ref<Fort> GetFort() const { return _fort; }
    Ref<Shop> GetShop() const { return _shop; }
    Ref<PlayerController> GetPlayer() const { return _player; }
    // What the current wave's raiders and soldiers were given to attack; null before a wave.
    SharedTargetList GetEnemyTargets() const { return _enemyTargets; }
    SharedTargetList GetAllyTargets() const { return _allyTargets; }

    // Commands. Amounts are not checked: the callers test the counters before they spend.
    void AddWood(int value);
    void SpendWood(int value);
    // A negative value spends gold; the stored gold follows at once.
    void AddMoney(int value);
    void GameStart();
    // Launches a wave at once, whatever the countdown or a running fight.
    void WaveStart();
    void GameLose();
    void GameRestart();
    void ResurrectAllAllyes();
    void ResurrectPlayer();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    void SetDefaultValues();
    bool IsAllEnemyDeath() const;
    void EndWave();
    void DeleteCorpses();
    Sequence WaveLaunch();
    void BuildTargetLists(const Ref<Building>& gate);
    Sequence Restart();
    void PointCameraAt(Component* target);
    void TickCountdown(float before);

    Ref<CameraMover> _camerMover;
    float _nextWaveTime = 60;
    Ref<EnemyCave> _enemyCave;
    Ref<Fort> _fort;
    Ref<Barrack> _barrack;
    Ref<Shop> _shop;
    Ref<PlayerController> _player;
    Ref<StatModule> _statModule;
    Ref<GameVariables> _gameVariables;
    Ref<UIController> _uiController;
    Ref<TutorModule> _tutorModule;
    bool _isGameStart = false;
    int _levelNumber = 0;
    int _levelMoney = 0;
    int _woodCount = 0;
    int _totalMoney = 0;
    std::shared_ptr<EnemyList> _enemys;
    std::shared_ptr<AllyList> _allyes;
    SharedTargetList _enemyTargets;
    SharedTargetList _allyTargets;
    bool _isFight = false;
    float _waveTimer = 0;
    int _waveNumber = 1;
    bool _isRestarting = false;
    SoundId _calmMusic = kNoSound;
    SoundId _fightMusic = kNoSound;
    SoundId _waveStartSound = kNoSound;
    SoundId _waveWonSound = kNoSound;
    SoundId _tickSound = kNoSound;
};

}  // namespace th
