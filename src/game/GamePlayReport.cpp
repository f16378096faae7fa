/*
 * Copies the state of a play-through into a PlayReport: the controller's flags and counts, then
 * open popups, buildings with the main gate, and finally the hero. Links between parts are given
 * as object ids, a default ObjectId standing for a part that is absent. The lists leave out
 * objects whose removal is pending.
 */
#include "game/GamePlayReport.h"

#include "game/base/Barrack.h"
#include "game/base/Building.h"
#include "game/base/Fort.h"
#include "game/base/Shop.h"
#include "game/combat/HP.h"
#include "game/combat/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/ui/Popup.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/FrameClock.h"
#include "platform/core/PlayReport.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

namespace {

bool IsShown(const SceneObject& object) {
    return object.Stage() == ObjectStage::Live && !object.IsRemovalPending() && object.IsActiveInHierarchy();
}

template <class Part>
ObjectId IdOf(const Ref<Part>& part) {
    const SceneObject* object = part.Object();
    return object ? object->Id() : ObjectId{};
}

// Takes a reference to any part that has GetBuilding(); an empty reference gives the default id.
ObjectId BuildingOf(const auto& part) {
    return part ? IdOf(part->GetBuilding()) : ObjectId{};
}

void ReportBuildings(World& world, PlayReport& out) {
    for (const Building* building : world.Index().All<Building>()) {
        const SceneObject& object = building->Object();
        if (object.IsRemovalPending()) {
            continue;
        }
        PlayReport::Building& seen = out.buildings.emplace_back();
        seen.object = object.Id();
        seen.name = object.Name();
        seen.popup = IdOf(building->GetPopup());
        seen.level = building->GetLevel();
        seen.hp = building->GetCurrentHpCount();
        seen.maxHp = building->GetMaxHpCount();
        seen.destroyed = building->IsDestroy();
        seen.woodMissing = building->GetLevelUpWoodCount();
        // A hidden building is still listed, with its level and hit points, but its position is
        // left unset; check `located` before using it.
        seen.located = IsShown(object);
        if (seen.located) {
            seen.position = object.Transform().Position();
        }
    }
    for (const Fort* fort : world.Index().All<Fort>()) {
        // The first fort not being removed decides the gate; with none, mainGate stays as it came
        // in.
        if (!fort->Object().IsRemovalPending()) {
            out.mainGate = IdOf(fort->GetMainGate());
            break;
        }
    }
}

void ReportHero(const Ref<PlayerController>& player, PlayReport& out) {
    const SceneObject* object = player.Object();
    // Without a visible hero, the hero fields keep the values they came in with.
    if (!object || !IsShown(*object)) {
        return;
    }
    out.hero = object->Id();
    if (const HP* hp = object->GetComponent<HP>()) {
        out.heroHp = hp->GetCurrentHp();
        out.heroDead = hp->IsDeath();
    }
}

}  // namespace

void ReportPlay(World& world, PlayReport& out) {
    const GameController* controller = GameController::instance;
    // `instance` is a single static pointer, so it may belong to another world than the one asked
    // about; the report is then left untouched.
    if (!controller || &controller->World() != &world) {
        return;
    }
    out.started = controller->IsGameStart();
    out.fight = controller->IsFight();
    out.wave = controller->GetWaveNumber();
    out.wood = controller->GetWoodCount();
    out.totalMoney = controller->GetTotalMoney();
    out.timeScale = world.Time().Scale();
    for (const Popup* popup : world.Index().All<Popup>()) {
        if (popup->IsOpen() && !popup->Object().IsRemovalPending()) {
            out.openPopups.push_back({popup->Object().Id(), popup->Object().Name()});
        }
    }
    ReportBuildings(world, out);
    out.barrack = BuildingOf(controller->GetBarrack());
    out.fort = BuildingOf(controller->GetFort());
    out.shop = BuildingOf(controller->GetShop());
    ReportHero(controller->GetPlayer(), out);
}

}  // namespace th
