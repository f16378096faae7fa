#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

// Hit points of a character or building, with a periodic regeneration. It has no scene
// settings: its owner configures it on the owner's first frame. Every way into the dead state
// leaves exactly 0 hit points; SetMaxHp and SetCurrentHp do not clamp.
class HP final : public Component {
public:
    float GetCurrentHp() const { return _currentHp; }
    float GetMaxHp() const { return _maxHp; }
    bool IsDeath() const { return _isDeath; }

    void SetMaxHp(float value) { _maxHp = value; }
    void SetCurrentHp(float value);
    void SetRegenSize(float value) { _regenSize = value; }
    void SetRegenFrequency(float valueInSeconds) { _regenFrequencyInSeconds = valueInSeconds; }
    // The owner's set-up on its own first frame: alive with full hit points and its regeneration.
    void SetUp(float maxHp, float regenSize, float regenFrequencyInSeconds);
    // Clamps into 0.._maxHp; never kills, never revives.
    void AddHp(float value);
    // Clamps into 0.._maxHp; reaching exactly 0 kills.
    void SpendHp(float value);
    void Resurrect();

    void OnCreate() override;
    void OnRemove() override;
    void OnFrame() override;

private:
    void Regen();
    void Death();
    void Rise();

    float _maxHp = 0;
    float _currentHp = 0;
    float _regenSize = 0;
    float _regenFrequencyInSeconds = 0;
    bool _isDeath = false;
    float _regenTimer = 0;
};

// A character is dead while its hit points say so; one without them never dies. Every attacker
// asks it of each entry of its list every frame, so the handle is checked only once.
inline bool IsDead(const Ref<HP>& hp) {
    const HP* alive = hp.Get();
    return alive && alive->IsDeath();
}

}  // namespace th
