#include "game/combat/HP.h"

#include "game/combat/IDamageTaker.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/FrameClock.h"
#include "platform/core/World.h"

namespace th {

// Listed so the state dump and the health bars find every character without a scene search.
void HP::OnCreate() {
    World().Index().Add(*this);
}

void HP::OnRemove() {
    World().Index().Remove(*this);
}

void HP::SetCurrentHp(float value) {
    if (value <= 0) {
        Death();
        return;
    }
    Rise();
    _currentHp = value;
}

void HP::SetUp(float maxHp, float regenSize, float regenFrequencyInSeconds) {
    SetMaxHp(maxHp);
    SetCurrentHp(maxHp);
    SetRegenSize(regenSize);
    SetRegenFrequency(regenFrequencyInSeconds);
}

void HP::AddHp(float value) {
    _currentHp = Clamp(_currentHp + value, 0, _maxHp);
}

void HP::SpendHp(float value) {
    _currentHp = Clamp(_currentHp - value, 0, _maxHp);
    if (_currentHp == 0) {
        Death();
    }
}

void HP::Resurrect() {
    Rise();
    _currentHp = _maxHp;
}

// The character whose hit points these are counts as living again.
void HP::Rise() {
    if (_isDeath) {
        _isDeath = false;
        NoteTakerRising();
    }
}

void HP::OnFrame() {
    Regen();
}

// One step per frame at most; the remainder carries over, so long frames catch up later. The
// timer is never reset, and it stands still while dead.
void HP::Regen() {
    if (_isDeath) {
        return;
    }
    _regenTimer += Time().Delta();
    if (_regenTimer > _regenFrequencyInSeconds) {
        _regenTimer -= _regenFrequencyInSeconds;
        _currentHp = Clamp(_currentHp + _regenSize, 0, _maxHp);
    }
}

void HP::Death() {
    _currentHp = 0;
    _isDeath = true;
}

}  // namespace th
