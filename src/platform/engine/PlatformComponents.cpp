/*
 * Passes the caller's registry through the physics, navigation, presentation and interface modules
 * in turn, each adding its own types.
 */
#include "platform/engine/PlatformComponents.h"

#include "platform/navigation/NavigationComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/presentation/PresentationComponents.h"
#include "platform/ui/UiComponents.h"

namespace th {

// Keeps no state here, so every registry needs its own call.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace th
