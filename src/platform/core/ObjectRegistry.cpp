/*
 * Hands out slots named by index and generation and reuses the last freed one first, so a lookup
 * is one array access and old ids stop matching.
 */
#include "platform/core/ObjectRegistry.h"

namespace th {

ObjectId ObjectRegistry::Add(SceneObject* object) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    }
    Slot& slot = _slots[index];
    slot.object = object;
    // A slot's first object gets generation 1, its removal makes it 2 and reuse 3; wrapping skips
    // 0.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    return {index, slot.generation};
}

void ObjectRegistry::Remove(ObjectId id) {
    if (!IsAlive(id)) {
        return;
    }
    Slot& slot = _slots[id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    _free.push_back(id.index);
}

}  // namespace th
