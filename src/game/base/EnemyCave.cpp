/*
 * Runs the raiders' army from wave to wave. SpawnEnemys removes leftovers, reads the wave number
 * from the GameController and calls Spawn once per kind, which appends to the shared list;
 * DeleteArmy tells the raiders to despawn and empties that list in place.
 */
#include "game/base/EnemyCave.h"

#include "game/combat/EnemyController.h"
#include "game/flow/GameController.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

// Listed so the state dump can count the current wave.
void EnemyCave::OnCreate() {
    World().Index().Add(*this);
}

void EnemyCave::OnRemove() {
    World().Index().Remove(*this);
}

void EnemyCave::SpawnEnemys() {
    // Raiders of an earlier wave still listed go at once rather than being sent away.
    for (const Ref<EnemyController>& raider : *_allEnemys) {
        if (raider) {
            Destroy(raider->Object());
        }
    }
    _allEnemys->clear();
    // Without a game controller there is no wave number, so the cave stays empty after the
    // clearing above.
    if (!GameController::instance) {
        return;
    }
    const int wave = GameController::instance->GetWaveNumber();
    // Wave 7 brings 7 % 5 + 3 = 5 raiders of the first kind, 7 / 3 = 2 of the second and 7 / 5 = 1
    // of the third. The first count cycles from 3 to 7, while the others grow with the wave and
    // start at waves 3 and 5.
    Spawn(_enemyPrefabLevel1, wave % 5 + 3);
    Spawn(_enemyPrefabLevel2, wave / 3);
    Spawn(_enemyPrefabLevel3, wave / 5);
}

void EnemyCave::Spawn(const Template& prefab, int count) {
    if (!_spawnPoint) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject* copy = Instantiate(prefab, _spawnPoint->Position(), _spawnPoint->Rotation());
        if (EnemyController* raider = copy ? copy->GetComponent<EnemyController>() : nullptr) {
            _allEnemys->push_back(raider);
        }
    }
}

void EnemyCave::DeleteArmy() {
    for (const Ref<EnemyController>& raider : *_allEnemys) {
        if (raider) {
            raider->DeSpawn();
        }
    }
    _allEnemys->clear();
}

void EnemyCave::Describe(Fields& f) {
    f("_spawnPoint", _spawnPoint);
    f("_enemyPrefabLevel1", _enemyPrefabLevel1);
    f("_enemyPrefabLevel2", _enemyPrefabLevel2);
    f("_enemyPrefabLevel3", _enemyPrefabLevel3);
}

}  // namespace th
