#pragma once

#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace th {

// Components of one kind that need to be found often (the main camera, every health bar's
// owner), kept as lists by the kinds themselves: a kind adds its components when they are
// created and takes them out when they are removed, so a lookup never scans the scene.
// Lists keep creation order.
class ComponentIndex {
public:
    template <class T>
    void Add(T& component) {
        List<T>().push_back(&component);
    }
    template <class T>
    void Remove(T& component) {
        std::vector<T*>& list = List<T>();
        list.erase(std::remove(list.begin(), list.end(), &component), list.end());
    }
    template <class T>
    const std::vector<T*>& All() {
        return List<T>();
    }

private:
    struct AnyList {
        virtual ~AnyList() = default;
    };
    template <class T>
    struct ListOf final : AnyList {
        std::vector<T*> items;
    };
    template <class T>
    std::vector<T*>& List() {
        std::unique_ptr<AnyList>& slot = _lists[typeid(T)];
        if (!slot) {
            slot = std::make_unique<ListOf<T>>();
        }
        return static_cast<ListOf<T>&>(*slot).items;
    }
    std::unordered_map<std::type_index, std::unique_ptr<AnyList>> _lists;
};

}  // namespace th
