/*
 * Lets callers register the navigation components without including their classes.
 */
#pragma once

namespace th {

class ComponentRegistry;

void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace th
