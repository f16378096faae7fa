/*
 * Builds components from the names scene files use and maps a live component's dynamic type back
 * to its name, through two maps that Add fills together.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Component.h"

namespace th {

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = _factories.find(name);
    return it == _factories.end() ? nullptr : it->second();
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    auto it = _names.find(typeid(component));
    return it == _names.end() ? std::string_view() : std::string_view(it->second);
}

void ComponentRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> factory) {
    // The name is copied here first because the next line moves it away.
    _names[type] = name;
    _factories[std::move(name)] = std::move(factory);
}

}  // namespace th
