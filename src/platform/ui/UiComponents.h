/*
 * Declares the single call that registers the interface components by name.
 */
#pragma once

namespace th {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace th
