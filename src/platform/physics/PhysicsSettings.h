#pragma once

#include "platform/core/Math.h"

namespace th {

struct PhysicsSettings {
    // Whether sphere overlap queries report trigger volumes too.
    bool queriesHitTriggers = true;
    Vec3 gravity{0, -9.81f, 0};
};

}  // namespace th
