/*
 * Gathers a snapshot of the play-through without changing it. The flags and counters come from the
 * live game controller, while the progress holder and the popups are found through the world's
 * component index.
 */
#include "game/flow/FlowReport.h"

#include "game/flow/GameController.h"
#include "game/flow/GameVariables.h"
#include "game/ui/Popup.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Report.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

void ReportFlow(World& world, Report& out) {
    const GameController* controller = GameController::instance;
    // The instance pointer is shared by every world, so a controller living in another one must
    // not fill this report. In both cases nothing is written, not even the time scale.
    if (!controller || &controller->World() != &world) {
        return;
    }
    out["started"] = controller->IsGameStart();
    out["fight"] = controller->IsFight();
    out["wave"] = controller->GetWaveNumber();
    out["countdown"] = controller->GetNextWaveTimer();
    out["wood"] = controller->GetWoodCount();
    out["levelMoney"] = controller->GetLevelMoney();
    out["totalMoney"] = controller->GetTotalMoney();
    for (GameVariables* progress : world.Index().All<GameVariables>()) {
        // The index can still list an object that is waiting for removal, so the first holder that
        // is staying supplies the level.
        if (!progress->Object().IsRemovalPending()) {
            out["storedLevel"] = progress->GetCurrentLevel();
            break;
        }
    }
    out["timeScale"] = world.Time().Scale();
    Report open = Report::Array();
    for (const Popup* popup : world.Index().All<Popup>()) {
        if (popup->IsOpen() && !popup->Object().IsRemovalPending()) {
            open.Push(popup->Object().Name());
        }
    }
    out["openPopups"] = std::move(open);
}

}  // namespace th
