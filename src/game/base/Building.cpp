#include "game/base/Building.h"

#include "game/combat/HP.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace th {

void Building::OnFirstFrame() {
    _currentLevel = _startLevel;
    if (_hp) {
        _hp->SetUp(_maxHp, _regenHpSize, _regenHpFrequency);
    }
}

void Building::TakeDamage(float damage) {
    if (IsDeath() || !_hp) {
        return;
    }
    _hp->SpendHp(damage);
    if (_hp->IsDeath()) {
        _isDestroy = true;
    }
}

Vec3 Building::GetPosition() const {
    return Transform().Position();
}

void Building::Describe(Fields& f) {
    f("_startLevel", _startLevel);
    f("_hp", _hp);
    f("_maxHp", _maxHp);
    f("_regenHpSize", _regenHpSize);
    f("_regenHpFrequency", _regenHpFrequency);
}

}  // namespace th
