#include "game/base/MainGate.h"

#include "game/base/Building.h"
#include "platform/core/Fields.h"

namespace th {

void MainGate::Describe(Fields& f) {
    f("_gateBuilding", _gateBuilding);
}

}  // namespace th
