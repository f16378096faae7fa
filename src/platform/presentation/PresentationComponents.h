/*
 * Declares the single entry point that registers the presentation components.
 */
#pragma once

namespace th {

class ComponentRegistry;

void RegisterPresentationComponents(ComponentRegistry& registry);

}  // namespace th
