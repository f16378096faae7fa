#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Component.h"

namespace th {

class Component;

// Component types by the names scene files use for them.
class ComponentRegistry {
public:
    template <class T>
    void Register(std::string name) {
        Add(std::move(name), typeid(T),
            [] { return std::unique_ptr<Component>(KnowFrameStep(std::make_unique<T>())); });
    }
    // With a maker of its own, for a type whose components are given something of the run.
    template <class T>
    void Register(std::string name, std::function<std::unique_ptr<T>()> make) {
        Add(std::move(name), typeid(T),
            [make = std::move(make)] { return std::unique_ptr<Component>(KnowFrameStep(make())); });
    }

    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const { return _factories.find(name) != _factories.end(); }
    // The registered name of a component's type, or empty when it has none.
    std::string_view NameOf(const Component& component) const;

private:
    void Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory);
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> _factories;
    std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace th
