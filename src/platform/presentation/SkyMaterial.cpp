/*
 * Copies a sky's name and two colours into the world's shared environment.
 */
#include "platform/presentation/SkyMaterial.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/World.h"

namespace th {

// Values are copied at the call, so later changes to this component need another call.
void SkyMaterial::Apply() const {
    SceneEnvironment& environment = World().Environment();
    environment.skyName = _name;
    environment.skyTop = _top;
    environment.skyHorizon = _horizon;
}

void SkyMaterial::Describe(Fields& f) {
    f("name", _name);
    f("top", _top);
    f("horizon", _horizon);
}

}  // namespace th
