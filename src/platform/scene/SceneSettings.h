#pragma once

#include "platform/core/SceneEnvironment.h"
#include "platform/navigation/NavigationSettings.h"
#include "platform/physics/PhysicsSettings.h"

namespace th {

// The scene-wide settings of a scene file: "physics", "navigation" and "environment".
struct SceneSettings {
    PhysicsSettings physics;
    NavigationSettings navigation;
    SceneEnvironment environment;
};

}  // namespace th
