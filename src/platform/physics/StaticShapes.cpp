#include "platform/physics/StaticShapes.h"

#include <btBulletCollisionCommon.h>

#include <bit>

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
    Shared* shared = std::exchange(_shared, nullptr);
    if (shared && --shared->users == 0) {
        shared->owner->_shapes.erase(shared->size);
    }
}

StaticShapes::StaticShapes() = default;
StaticShapes::~StaticShapes() = default;

StaticShapes::Use StaticShapes::Take(const WorldShape& shape) {
    // What BulletShapeOf reads of each kind; the rest may hold anything.
    std::array<std::uint32_t, 3> bits{};
    if (shape.kind == ShapeKind::Box) {
        bits = {std::bit_cast<std::uint32_t>(shape.halfExtents.x),
                std::bit_cast<std::uint32_t>(shape.halfExtents.y),
                std::bit_cast<std::uint32_t>(shape.halfExtents.z)};
    } else {
        bits = {std::bit_cast<std::uint32_t>(shape.radius),
                shape.kind == ShapeKind::Capsule ? std::bit_cast<std::uint32_t>(shape.halfSegment) : 0};
    }
    const Size size{shape.kind, bits};
    auto [it, made] = _shapes.try_emplace(size, Shared{this, size, nullptr});
    if (made) {
        it->second.shape = BulletShapeOf(shape);
    }
    ++it->second.users;
    return Use(&it->second);
}

}  // namespace th
