/*
 * Checks in each frame of a fight whether the whole army has fallen and, if so, asks the interface
 * controller to open the defeat popup. The wave number kept in _openedInWave ends the check for
 * the rest of that wave, and the soldier and raider lists are walked only after the cheaper tests
 * pass.
 */
#include "game/ui/ArmyDefeatWatcher.h"

#include <algorithm>

#include "game/base/Barrack.h"
#include "game/base/EnemyCave.h"
#include "game/combat/AllyController.h"
#include "game/combat/EnemyController.h"
#include "game/flow/GameController.h"
#include "game/ui/UIController.h"
#include "platform/core/Fields.h"

namespace th {

void ArmyDefeatWatcher::OnFrame() {
    const GameController* controller = GameController::instance;
    if (!controller || !controller->IsFight() || controller->GetWaveNumber() == _openedInWave ||
        !IsArmyDefeated()) {
        return;
    }
    // The wave is marked even without an interface controller, so the check is not repeated in the
    // next frame.
    _openedInWave = controller->GetWaveNumber();
    if (_uiController) {
        _uiController->OpenArmyDiePopup();
    }
}

// A soldier whose object is gone counts as fallen.
bool ArmyDefeatWatcher::IsArmyDefeated() const {
    if (!_barrack || !_enemyCave) {
        return false;
    }
    const AllyList& soldiers = *_barrack->GetAllAllyes();
    const EnemyList& raiders = *_enemyCave->GetAllEnemys();
    const bool allFallen =
        std::none_of(soldiers.begin(), soldiers.end(),
                     [](const Ref<AllyController>& soldier) { return soldier && !soldier->IsDeath(); });
    const bool raiderStands =
        std::any_of(raiders.begin(), raiders.end(),
                    [](const Ref<EnemyController>& raider) { return raider && !raider->IsDeath(); });
    // none_of is true for an empty list, so the empty test keeps a wave without soldiers from
    // counting as a defeat. One dead soldier, one removed soldier and one living raider give true.
    return !soldiers.empty() && allFallen && raiderStands;
}

void ArmyDefeatWatcher::Describe(Fields& f) {
    f("_barrack", _barrack);
    f("_enemyCave", _enemyCave);
    f("_uiController", _uiController);
}

}  // namespace th
