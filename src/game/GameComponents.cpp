/*
 * Defines a registration function that leaves the registry it receives unchanged.
 */
#include "game/GameComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace th {

void RegisterGameComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace th
