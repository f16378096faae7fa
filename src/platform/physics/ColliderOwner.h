#pragma once

#include <cstdint>

namespace th {

// Query layers: every collider is filed under one layer, and a query names the layers it looks
// at as the bits of a mask, so that it never walks past the colliders it has no use for.
using LayerMask = std::uint32_t;
constexpr int kLayerCount = 32;
constexpr LayerMask kEveryLayer = ~LayerMask{0};
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

// A component that answers for the colliders on its own object. A collider, when it registers,
// takes the first such component on its object as its owner and is filed under the owner's
// layer; a query hit then leads straight to the owner, with no search of the object. Colliders
// without an owner are filed under layer 0. Each layer belongs to one kind of owner, so that an
// owner read back from a collider of that layer is known to be of that kind.
class ColliderOwner {
public:
    // 1 to kLayerCount - 1; read once, when a collider registers, so it must not change.
    virtual int QueryLayer() const = 0;

protected:
    ~ColliderOwner() = default;
};

}  // namespace th
