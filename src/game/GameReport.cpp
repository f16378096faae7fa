/*
 * Builds the game's part of the state dump by passing one report object through the subsystems in
 * turn.
 */
#include "game/GameReport.h"

#include "game/base/BaseReport.h"
#include "game/combat/CharacterReport.h"
#include "game/flow/FlowReport.h"
#include "game/forest/ForestReport.h"
#include "game/services/ServicesReport.h"
#include "game/ui/InterfaceReport.h"
#include "game/ui/SettingsReport.h"
#include "platform/core/Report.h"

namespace th {

void ReportGame(World& world, Report& out) {
    // Drops whatever the caller had in out, so it has to stay ahead of the calls that add keys.
    out = Report::Object();
    ReportFlow(world, out);
    ReportCharacters(world, out);
    ReportBase(world, out);
    ReportForest(world, out);
    ReportServices(world, out);
    ReportInterface(world, out);
    ReportSettings(world, out);
}

}  // namespace th
