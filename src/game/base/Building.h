#pragma once

#include "game/combat/IDamageTaker.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {

class HP;

// A structure of the base: the barrack, the fort, each gate and the shop. It has a level (0 is
// an empty plot) and hit points; a defender by the side rule, and no target while unbuilt or
// destroyed.
//
// So far it stands at its start level and can be knocked down; building it up with wood, its
// level models, its popup and renovation come with the base's own behaviour.
class Building final : public Component, public IDamageTaker {
public:
    int GetLevel() const { return _currentLevel; }
    bool IsDestroy() const { return _isDestroy; }

    void TakeDamage(float damage) override;
    bool IsEnemy() const override { return false; }
    bool IsDeath() const override { return _isDestroy || _currentLevel == 0; }
    Vec3 GetPosition() const override;

    void Describe(Fields& f) override;
    void OnFirstFrame() override;

private:
    int _startLevel = 0;
    Ref<HP> _hp;
    float _maxHp = 100;
    float _regenHpSize = 0;
    float _regenHpFrequency = 1;
    int _currentLevel = 0;
    bool _isDestroy = false;
};

}  // namespace th
