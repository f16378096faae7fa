/*
 * Counts trees and pickups for a state dump by walking the world's component index, splitting each
 * kind in two by its own state flag. Objects waiting for removal are left out of the counts.
 */
#include "game/forest/ForestReport.h"

#include "game/forest/Pickup.h"
#include "game/forest/Tree.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Report.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace th {

void ReportForest(World& world, Report& out) {
    const std::vector<Tree*>& trees = world.Index().All<Tree>();
    const std::vector<Pickup*>& pickups = world.Index().All<Pickup>();
    // Without either kind the keys are left out altogether. If everything listed is waiting for
    // removal, they are still written, as zeros.
    if (trees.empty() && pickups.empty()) {
        return;
    }
    int standing = 0;
    int felled = 0;
    for (const Tree* tree : trees) {
        if (!tree->Object().IsRemovalPending()) {
            (tree->IsDeath() ? felled : standing) += 1;
        }
    }
    int lying = 0;
    int flying = 0;
    for (const Pickup* pickup : pickups) {
        if (!pickup->Object().IsRemovalPending()) {
            (pickup->IsCollect() ? flying : lying) += 1;
        }
    }
    out["treesStanding"] = standing;
    out["treesFelled"] = felled;
    out["pickupsLying"] = lying;
    out["pickupsFlying"] = flying;
}

}  // namespace th
