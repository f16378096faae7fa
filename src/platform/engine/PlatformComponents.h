#pragma once

namespace th {

class ComponentRegistry;

// Registers the engine's own component types (colliders, bodies, agents, presentation and
// interface widgets) under the names scene files use.
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace th
