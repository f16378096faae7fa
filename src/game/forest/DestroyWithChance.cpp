/*
 * Thins out decoration with one random draw per object.
 */
#include "game/forest/DestroyWithChance.h"

#include "platform/core/Fields.h"
#include "platform/core/RandomSource.h"

namespace th {

void DestroyWithChance::Describe(Fields& f) {
    f("chanceOfStaying", chanceOfStaying);
}

void DestroyWithChance::OnFirstFrame() {
    // With a chance of 0.3, a draw of 0.3 stays and 0.31 goes.
    if (Random().Value() > chanceOfStaying) {
        Destroy(Object());
    }
}

}  // namespace th
