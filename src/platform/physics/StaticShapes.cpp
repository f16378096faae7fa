/*
 * Hands out reference-counted Bullet shapes keyed by kind and size bits. Take finds or builds the
 * map entry and counts a user; the returned Use gives that count back, and the last one out erases
 * the entry. Uses point straight into map nodes, which stay put as others come and go, so the
 * StaticShapes must outlive them.
 */
#include "platform/physics/StaticShapes.h"

#include <btBulletCollisionCommon.h>

#include <cstring>

#include "platform/physics/BulletBridge.h"

namespace th {

StaticShapes::Use& StaticShapes::Use::operator=(Use&& other) noexcept {
    if (this != &other) {
        reset();
        _shared = std::exchange(other._shared, nullptr);
    }
    return *this;
}

btCollisionShape* StaticShapes::Use::get() const {
    return _shared ? _shared->shape.get() : nullptr;
}

void StaticShapes::Use::reset() {
    // Clearing the pointer first makes a second reset, or the destructor after it, a no-op.
    Shared* shared = std::exchange(_shared, nullptr);
    if (shared && --shared->users == 0) {
        shared->owner->_shapes.erase(shared->size);
    }
}

// Defaulted here, where btCollisionShape is a complete type for unique_ptr to delete.
StaticShapes::StaticShapes() = default;
StaticShapes::~StaticShapes() = default;

StaticShapes::Use StaticShapes::Take(const WorldShape& shape) {
    // What BulletShapeOf reads of each kind; the rest may hold anything.
    Size size{static_cast<std::uint32_t>(shape.kind)};
    if (shape.kind == ShapeKind::Box) {
        std::memcpy(&size[1], &shape.halfExtents.x, sizeof(float));
        std::memcpy(&size[2], &shape.halfExtents.y, sizeof(float));
        std::memcpy(&size[3], &shape.halfExtents.z, sizeof(float));
    } else {
        // Slots left unwritten stay zero, so two spheres of radius 0.5 share one entry whatever
        // their halfExtents hold.
        std::memcpy(&size[1], &shape.radius, sizeof(float));
        if (shape.kind == ShapeKind::Capsule) {
            std::memcpy(&size[2], &shape.halfSegment, sizeof(float));
        }
    }
    auto [it, made] = _shapes.try_emplace(size, Shared{this, size, nullptr});
    if (made) {
        it->second.shape = BulletShapeOf(shape);
    }
    ++it->second.users;
    return Use(&it->second);
}

}  // namespace th
