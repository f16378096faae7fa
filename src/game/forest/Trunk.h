#pragma once

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace th {

// One piece of a tree's trunk. Broken, it throws out a random number of pickups, each wood or
// gold by its own draw, and goes.
class Trunk final : public Component {
public:
    void DestroyTrunk();

    void Describe(Fields& f) override;

private:
    void SpawnWood();

    Template _woodResPrefab;
    Template _goldMoneyResPrefab;
    int _minResCount = 0;
    int _maxResCount = 0;
    float _dropGoldMoneyChance = 0;
};

}  // namespace th
