#pragma once

#include <vector>

#include "game/combat/IDamageTaker.h"
#include "platform/audio/SoundId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class HP;
class ParticleEffect;
class Popup;

// A structure of the base: the barrack, the fort, each gate and the shop. Level 0 is an empty
// plot that the hero builds by standing in its zone while wood flies in, one unit about every
// 0.07 s; higher levels are bought in its popup. From level 1 on it is a defender that raiders
// attack; at 0 hit points it is destroyed until the hero carries in half the next price, outside
// a fight, which renovates it at its old level. The level never goes down.
//
// Prices with B the base cost and L the level: B at creation whatever the start level, then
// B x (L + 1) after every level-up and renovation, half of that (halves to even) while destroyed.
class Building final : public Component, public IDamageTaker {
public:
    int GetLevel() const { return _currentLevel; }
    // The wood still missing towards the next step: the next level, or renovation.
    int GetLevelUpWoodCount() const { return _levelUpWoodCount - _currentWoodCount; }
    // With `isWoodSpend` the full price leaves the wood counter (from level 1 on), whatever has
    // been deposited and whatever the counter holds: the popup calls it only when it can pay.
    void LevelUp(bool isWoodSpend);
    void SpendLevelUpWood();
    // Sets and fills the hit points; 0 or less kills the health component. Destruction is left
    // as it is.
    void SetMaxHp(float value);
    float GetMaxHpCount() const;
    // For the state dump: the health component's current hit points.
    float GetCurrentHpCount() const;
    bool IsDestroy() const { return _isDestroy; }
    // Its upgrade popup, when the scene gave it one.
    Ref<Popup> GetPopup() const { return _popup; }
    // How often the hero has walked into the plot wanting wood and holding none; the cost
    // label nudges itself each time it goes up.
    int GetWoodWantedCount() const { return _woodWantedCount; }

    void TakeDamage(float damage) override;
    bool IsEnemy() const override { return false; }
    bool IsDeath() const override { return _isDestroy || _currentLevel == 0; }
    Vec3 GetPosition() const override;

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool IsAcceptingWood() const;
    void AddWoodCount(int value);
    Sequence Deposit(float flightDuration);
    void SetCurrentLevelModel();
    void Destroy();
    void Renovate();
    void OpenPopup();
    void ClosePopup();
    void AskForWood();
    int PriceOfNextLevel() const;

    Ref<Popup> _popup;
    Ref<ParticleEffect> _buildFX;
    Ref<ParticleEffect> _destroyFX;
    std::vector<Ref<SceneObject>> _destroyedOnOffObjects;
    int _startLevel = 0;
    int _levelUpBaseCost = 10;
    std::vector<Ref<SceneObject>> _levelFormModels;
    Template _resPrefab;
    Ref<HP> _hp;
    float _maxHp = 100;
    float _regenHpSize = 0;
    float _regenHpFrequency = 1;
    static constexpr float _addResCooldown = 0.07f;
    int _currentLevel = 0;
    int _levelUpWoodCount = 0;
    int _currentWoodCount = 0;
    bool _isActiveBuildStatus = false;
    float _addResTimer = 0;
    bool _isDestroy = false;
    Ref<th::Transform> _playerPos;
    int _woodWantedCount = 0;
    SoundId _stepSound = kNoSound;
    SoundId _builtSound = kNoSound;
    SoundId _upgradeSound = kNoSound;
    SoundId _hitSound = kNoSound;
    SoundId _breakSound = kNoSound;
    SoundId _woodWantedSound = kNoSound;
};

}  // namespace th
