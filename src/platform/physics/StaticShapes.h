#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/physics/WorldShape.h"

class btCollisionShape;

namespace th {

// Bullet's shapes for the static colliders, one for each kind and size in use: Bullet only reads
// a shape, so a crowd of characters built alike stands on one capsule instead of one each. A
// collider whose size changes gives its shape back and takes the one of its new size.
class StaticShapes {
    struct Shared;

public:
    // One collider's use of a shape; it gives the shape back when reset or destroyed.
    class Use {
    public:
        Use() = default;
        Use(Use&& other) noexcept : _shared(std::exchange(other._shared, nullptr)) {}
        Use& operator=(Use&& other) noexcept;
        ~Use() { reset(); }

        btCollisionShape* get() const;
        void reset();

    private:
        friend class StaticShapes;
        explicit Use(Shared* shared) : _shared(shared) {}
        Shared* _shared = nullptr;
    };

    StaticShapes();
    ~StaticShapes();
    StaticShapes(const StaticShapes&) = delete;
    StaticShapes& operator=(const StaticShapes&) = delete;

    // The shape of `shape`'s kind and size (where it stands plays no part), made on first use.
    Use Take(const WorldShape& shape);
    // How many different shapes are in use.
    std::size_t Count() const { return _shapes.size(); }

private:
    // The kind, then the bits of the sizes Bullet is given: sizes that differ in any bit get
    // shapes of their own.
    using Size = std::array<std::uint32_t, 4>;
    struct Shared {
        StaticShapes* owner;
        Size size;
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };
    std::map<Size, Shared> _shapes;
};

}  // namespace th
