#pragma once

#include <algorithm>
#include <memory>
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
    // Each kind's place among the lists, handed out on first use (the same in every engine).
    static std::size_t NewPlace() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T>
    static std::size_t PlaceOf() {
        static const std::size_t place = NewPlace();
        return place;
    }
    template <class T>
    std::vector<T*>& List() {
        const std::size_t place = PlaceOf<T>();
        if (place >= _lists.size()) {
            _lists.resize(place + 1);
        }
        std::unique_ptr<AnyList>& slot = _lists[place];
        if (!slot) {
            slot = std::make_unique<ListOf<T>>();
        }
        return static_cast<ListOf<T>&>(*slot).items;
    }
    std::vector<std::unique_ptr<AnyList>> _lists;
};

}  // namespace th
