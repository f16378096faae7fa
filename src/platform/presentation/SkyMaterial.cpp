#include "platform/presentation/SkyMaterial.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace th {

void SkyMaterial::Apply() const {
    SceneEnvironment& environment = Engine().Environment();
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
