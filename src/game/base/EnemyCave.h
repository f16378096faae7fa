#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class EnemyController;

// The raiders of one wave, in creation order. The cave owns the list and hands out the list
// itself, never a copy: the game flow keeps it, so it sees the cave clear and refill it.
using EnemyList = std::vector<Ref<EnemyController>>;

// Spawns each wave's raiders, how many of which of three kinds by the wave number, and clears
// them away after a won wave.
class EnemyCave final : public Component {
public:
    std::shared_ptr<EnemyList> GetAllEnemys() const { return _allEnemys; }
    void SpawnEnemys();
    void DeleteArmy();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

private:
    void Spawn(const Template& prefab, int count);

    Ref<th::Transform> _spawnPoint;
    Template _enemyPrefabLevel1;
    Template _enemyPrefabLevel2;
    Template _enemyPrefabLevel3;
    std::shared_ptr<EnemyList> _allEnemys = std::make_shared<EnemyList>();
};

}  // namespace th
