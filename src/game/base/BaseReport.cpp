/*
 * Writes the base's part of the state dump from the components listed in the world's index.
 * Objects awaiting removal can still be listed there, so the loops filter them with IsGone. Armies
 * are counted from the spawners' shared lists, which means soldiers or raiders already dropped
 * from a list no longer count, even if they are still leaving the scene.
 */
#include "game/base/BaseReport.h"

#include "game/base/Barrack.h"
#include "game/base/Building.h"
#include "game/base/EnemyCave.h"
#include "game/base/Fort.h"
#include "game/combat/AllyController.h"
#include "game/combat/EnemyController.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Report.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

namespace {

// Tests the reference first, because a listed character may have been destroyed since it was
// spawned.
template <class Character>
int CountAlive(const std::vector<Ref<Character>>& list) {
    int alive = 0;
    for (const Ref<Character>& character : list) {
        if (character && !character->IsDeath()) {
            ++alive;
        }
    }
    return alive;
}

template <class T>
bool IsGone(const T& component) {
    return component.Object().IsRemovalPending();
}

// Names should be unique in a scene: of two buildings with one name the later one shows.
Report Buildings(World& world) {
    Report buildings = Report::Object();
    for (const Building* building : world.Index().All<Building>()) {
        if (IsGone(*building)) {
            continue;
        }
        Report& entry = buildings[building->Object().Name()];
        // Starts from an empty object, so a second building with the same name keeps no values of
        // the first.
        entry = Report::Object();
        entry["level"] = building->GetLevel();
        entry["hp"] = building->GetCurrentHpCount();
        entry["maxHp"] = building->GetMaxHpCount();
        entry["destroyed"] = building->IsDestroy();
        entry["woodMissing"] = building->GetLevelUpWoodCount();
    }
    return buildings;
}

// Takes the first remaining fort that has a main gate; a fort at level 0 has none and is passed
// over. The null result becomes a null value in the dump.
Report MainGateName(World& world) {
    for (const Fort* fort : world.Index().All<Fort>()) {
        if (IsGone(*fort)) {
            continue;
        }
        if (const Ref<Building> gate = fort->GetMainGate()) {
            return gate->Object().Name();
        }
    }
    return nullptr;
}

}  // namespace

void ReportBase(World& world, Report& out) {
    ComponentIndex& index = world.Index();
    // Without any of these the keys are left out altogether, rather than written as zeros.
    if (index.All<Building>().empty() && index.All<EnemyCave>().empty() && index.All<Barrack>().empty()) {
        return;
    }
    out["buildings"] = Buildings(world);
    int raiders = 0;
    for (const EnemyCave* cave : index.All<EnemyCave>()) {
        // Sums over all caves, so two caves with 3 and 4 living raiders give 7.
        raiders += IsGone(*cave) ? 0 : CountAlive(*cave->GetAllEnemys());
    }
    int soldiers = 0;
    for (const Barrack* barrack : index.All<Barrack>()) {
        soldiers += IsGone(*barrack) ? 0 : CountAlive(*barrack->GetAllAllyes());
    }
    out["raidersAlive"] = raiders;
    out["soldiersAlive"] = soldiers;
    out["mainGate"] = MainGateName(world);
}

}  // namespace th
