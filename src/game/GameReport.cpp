#include "game/GameReport.h"

#include "game/combat/CharacterReport.h"
#include "platform/core/Report.h"

namespace th {

void ReportGame(World& world, Report& out) {
    out = Report::Object();
    ReportCharacters(world, out);
}

}  // namespace th
