/*
 * Ties the agent and obstacle types to their names in whichever registry the caller passes in.
 */
#include "platform/navigation/NavigationComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavObstacle.h"

namespace th {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavAgent>("NavAgent");
    registry.Register<NavObstacle>("NavObstacle");
}

}  // namespace th
