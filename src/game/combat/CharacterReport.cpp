/*
 * Walks the world's index of hit-point components and writes one entry for each object that is
 * active and not about to be removed.
 */
#include "game/combat/CharacterReport.h"

#include "game/combat/HP.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Report.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

void ReportCharacters(World& world, Report& out) {
    // This tests the unfiltered index, so when the loop skips every object an empty array is still
    // written.
    if (world.Index().All<HP>().empty()) {
        return;
    }
    Report characters = Report::Array();
    for (const HP* hp : world.Index().All<HP>()) {
        if (hp->Object().IsRemovalPending() || !hp->Object().IsActiveInHierarchy()) {
            continue;
        }
        Report entry = Report::Object();
        entry["name"] = hp->Object().Name();
        entry["hp"] = hp->GetCurrentHp();
        entry["dead"] = hp->IsDeath();
        characters.Push(std::move(entry));
    }
    out["characters"] = std::move(characters);
}

}  // namespace th
