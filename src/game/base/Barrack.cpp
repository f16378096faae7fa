/*
 * Runs the barrack's army from wave to wave. SpawnAllyes removes leftovers, asks GetAllyesCount
 * how many soldiers the building's level gives and refills the list; DeleteArmy tells the soldiers
 * to despawn and empties it. Both change the same shared list in place, so holders of GetAllAllyes
 * follow every wave.
 */
#include "game/base/Barrack.h"

#include "game/base/Building.h"
#include "game/combat/AllyController.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/RandomSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

// Listed so the state dump can count the current wave.
void Barrack::OnCreate() {
    World().Index().Add(*this);
}

void Barrack::OnRemove() {
    World().Index().Remove(*this);
}

// With a start count of 2 and a bonus of 3, a level 2 building gives 2 + 3 * 2 = 8 soldiers.
// Without a linked building the start count applies alone.
int Barrack::GetAllyesCount() const {
    if (!_building) {
        return _startAllyesCount;
    }
    if (_building->IsDestroy()) {
        return 0;
    }
    return _startAllyesCount + _levelBonusAllyesCount * _building->GetLevel();
}

void Barrack::SpawnAllyes() {
    // Soldiers of an earlier wave still listed go at once rather than walking home.
    for (const Ref<AllyController>& soldier : *_allAllyes) {
        if (soldier) {
            Destroy(soldier->Object());
        }
    }
    _allAllyes->clear();
    // The old wave is already gone at this point, so a missing spawn point leaves the list empty.
    if (!_spawnPoint) {
        return;
    }
    const int count = GetAllyesCount();
    const int positions = static_cast<int>(_defensePositions.size());
    for (int i = 0; i < count; ++i) {
        SceneObject* copy = Instantiate(_allyPrefab, _spawnPoint->Position(), _spawnPoint->Rotation());
        // A failed copy or one without an AllyController is skipped, so the list can end up
        // shorter than `count`.
        AllyController* soldier = copy ? copy->GetComponent<AllyController>() : nullptr;
        if (!soldier) {
            continue;
        }
        // Drawn for every soldier, so several may hold the same point.
        if (positions > 0) {
            if (const Ref<th::Transform>& post = _defensePositions[Random().Range(0, positions)]) {
                soldier->SetDefencePosition(post->Position());
            }
        }
        _allAllyes->push_back(soldier);
    }
}

void Barrack::DeleteArmy() {
    // DeSpawn must reach the soldiers before the list is cleared, since the list is how the
    // barrack finds them.
    for (const Ref<AllyController>& soldier : *_allAllyes) {
        if (soldier) {
            soldier->DeSpawn();
        }
    }
    _allAllyes->clear();
}

void Barrack::Describe(Fields& f) {
    f("_building", _building);
    f("_spawnPoint", _spawnPoint);
    f("_allyPrefab", _allyPrefab);
    f("_startAllyesCount", _startAllyesCount);
    f("_levelBonusAllyesCount", _levelBonusAllyesCount);
    f("_defensePositions", _defensePositions);
}

}  // namespace th
