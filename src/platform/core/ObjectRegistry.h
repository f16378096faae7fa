#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/PagedList.h"

namespace th {

class SceneObject;

// A generational handle: stale once its object is removed, even if the slot is reused.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectRegistry {
public:
    ObjectId Add(SceneObject* object);
    void Remove(ObjectId id);
    bool IsAlive(ObjectId id) const {
        return id.index < _slots.size() && _slots[id.index].generation == id.generation && id.generation != 0;
    }
    SceneObject* Find(ObjectId id) const { return IsAlive(id) ? _slots[id.index].object : nullptr; }

private:
    struct Slot {
        SceneObject* object = nullptr;
        std::uint32_t generation = 0;
    };
    PagedList<Slot> _slots;  // by pages: growing never copies the table
    std::vector<std::uint32_t> _free;
};

}  // namespace th
