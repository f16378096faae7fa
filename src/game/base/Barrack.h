#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace th {

class AllyController;
class Building;

// The soldiers of one wave, in creation order; owned by the barrack and shared, never copied,
// with the game flow.
using AllyList = std::vector<Ref<AllyController>>;

// Spawns each wave's soldiers, as many as the barrack building's level gives, each holding one
// of the defence positions, and sends them home after a won wave.
class Barrack final : public Component {
public:
    // 0 while the building is destroyed; else the start count plus the bonus per level.
    int GetAllyesCount() const;
    std::shared_ptr<AllyList> GetAllAllyes() const { return _allAllyes; }
    void SpawnAllyes();
    void DeleteArmy();
    Ref<Building> GetBuilding() const { return _building; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnRemove() override;

private:
    Ref<Building> _building;
    Ref<th::Transform> _spawnPoint;
    Template _allyPrefab;
    int _startAllyesCount = 0;
    int _levelBonusAllyesCount = 0;
    std::vector<Ref<th::Transform>> _defensePositions;
    std::shared_ptr<AllyList> _allAllyes = std::make_shared<AllyList>();
};

}  // namespace th
