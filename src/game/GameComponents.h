#pragma once

namespace th {

class ComponentRegistry;

// Registers every game behaviour under the name scene files use for it.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace th
