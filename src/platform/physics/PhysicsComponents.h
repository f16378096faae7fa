/*
 * Declares the physics registration function, for which a forward-declared registry is enough.
 */
#pragma once

namespace th {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace th
