#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/WorldShape.h"

struct btDbvt;
struct btDbvtNode;

namespace th {

// The bounding boxes of the live colliders, each filed under its collider's slot: Bullet's
// dynamic box tree, walked by hand so that a query costs no allocation and no callback.
class ColliderTree {
public:
    using Leaf = btDbvtNode*;

    ColliderTree();
    ~ColliderTree();
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;

    Leaf Insert(const Aabb& bounds, std::uint32_t slot);
    // A leaf is refiled only once the box leaves it, and then with some room to spare, so a
    // walking character does not rebuild its branch every frame. True when it was refiled.
    bool Move(Leaf leaf, const Aabb& bounds);
    void Remove(Leaf leaf);
    // A little rebalancing, once a frame.
    void Tidy();

    // Adds to `slots` the slots whose leaves touch `box`, in no particular order.
    void Query(const Aabb& box, std::vector<std::uint32_t>& slots) const;
    // Whether any leaf touches `box`.
    bool TouchesAny(const Aabb& box) const;
    // The box a leaf is filed under: its collider's box with the room it was given.
    static Aabb FiledBox(Leaf leaf);

private:
    // Calls `onLeaf` for each leaf touching `box`, in the walk's order, until it returns false.
    template <class OnLeaf>
    void WalkLeavesTouching(const Aabb& box, OnLeaf onLeaf) const;

    std::unique_ptr<btDbvt> _tree;
    mutable std::vector<const btDbvtNode*> _stack;
};

}  // namespace th
