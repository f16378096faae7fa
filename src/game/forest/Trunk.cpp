#include "game/forest/Trunk.h"

#include "platform/core/Fields.h"
#include "platform/core/RandomSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace th {

namespace {
// The throw: up to this fast along world x and z, always this fast upwards. Both horizontal
// parts are never negative, so every tree throws towards positive x and z; the levels are laid
// out with that in mind.
constexpr float kThrowSpread = 30;
constexpr float kThrowUp = 3;
}  // namespace

void Trunk::Describe(Fields& f) {
    f("_woodResPrefab", _woodResPrefab, FieldFlag::Required);
    f("_goldMoneyResPrefab", _goldMoneyResPrefab, FieldFlag::Required);
    f("_minResCount", _minResCount, FieldFlag::Required);
    f("_maxResCount", _maxResCount, FieldFlag::Required);
    f("_dropGoldMoneyChance", _dropGoldMoneyChance, FieldFlag::Required);
}

void Trunk::DestroyTrunk() {
    const int count = Random().RangeInclusive(_minResCount, _maxResCount);
    for (int i = 0; i < count; ++i) {
        SpawnWood();
    }
    Destroy(Object());
}

// A velocity change, not a force: light and heavy pickups fly alike.
void Trunk::SpawnWood() {
    const Template& kind = Random().Value() < _dropGoldMoneyChance ? _goldMoneyResPrefab : _woodResPrefab;
    SceneObject* drop = Instantiate(kind, Transform().Position(), Transform().Rotation());
    RigidBody* body = drop ? drop->GetComponent<RigidBody>() : nullptr;
    if (!body) {
        return;
    }
    const float u1 = Random().Value();
    const float u2 = Random().Value();
    body->AddVelocityChange({kThrowSpread * u1, kThrowUp, kThrowSpread * u2});
}

}  // namespace th
