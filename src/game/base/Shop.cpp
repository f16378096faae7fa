/*
 * Registers the shop's building reference as a field, not marked required.
 */
#include "game/base/Shop.h"

#include "game/base/Building.h"
#include "platform/core/Fields.h"

namespace th {

void Shop::Describe(Fields& f) {
    f("_building", _building);
}

}  // namespace th
