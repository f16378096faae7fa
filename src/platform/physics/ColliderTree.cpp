/*
 * Finds the filed boxes that touch a given box by walking Bullet's tree with an explicit stack.
 * Insert hands out a leaf, which the caller keeps to move or remove the box. Both searches share
 * one walk and the stack it reuses, so on one tree a search must not start inside another's
 * callback or run on two threads at once.
 */
#include "platform/physics/ColliderTree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace th {

namespace {

// Room left around a refiled box; the exact shape tests remove what it lets through.
constexpr float kMargin = 0.4f;

btDbvtVolume VolumeOf(const Aabb& box) {
    return btDbvtVolume::FromMM({box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z});
}

// The slot itself is the pointer's value, never dereferenced; slot 0 is stored as null.
std::uint32_t SlotOf(const btDbvtNode* leaf) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(leaf->data));
}

// Bounds are inclusive: a box ending at x = 1 touches one starting there.
bool Touches(const btDbvtVolume& v, const Aabb& box) {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    return lo.x() <= box.max.x && hi.x() >= box.min.x && lo.y() <= box.max.y && hi.y() >= box.min.y &&
           lo.z() <= box.max.z && hi.z() >= box.min.z;
}

}  // namespace

ColliderTree::ColliderTree() : _tree(std::make_unique<btDbvt>()) {}

ColliderTree::~ColliderTree() = default;

ColliderTree::Leaf ColliderTree::Insert(const Aabb& bounds, std::uint32_t slot) {
    return _tree->insert(VolumeOf(bounds), reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
}

// A box from 0 to 1 is refiled as -0.4 to 1.4; moved to 0.3 to 1.3 it still fits, at 0.5 to 1.5 it
// is refiled.
bool ColliderTree::Move(Leaf leaf, const Aabb& bounds) {
    btDbvtVolume volume = VolumeOf(bounds);
    return _tree->update(leaf, volume, kMargin);
}

void ColliderTree::Remove(Leaf leaf) {
    _tree->remove(leaf);
}

void ColliderTree::Tidy() {
    _tree->optimizeIncremental(1);
}

template <class OnLeaf>
void ColliderTree::WalkLeavesTouching(const Aabb& box, OnLeaf onLeaf) const {
    if (!_tree->m_root) {
        return;
    }
    _stack.clear();
    _stack.push_back(_tree->m_root);
    while (!_stack.empty()) {
        const btDbvtNode* node = _stack.back();
        _stack.pop_back();
        if (!Touches(node->volume, box)) {
            continue;
        }
        if (node->isleaf()) {
            if (!onLeaf(node)) {
                return;
            }
        } else {
            // Pushed first, so the walk takes childs[0] first.
            _stack.push_back(node->childs[1]);
            _stack.push_back(node->childs[0]);
        }
    }
}

bool ColliderTree::TouchesAny(const Aabb& box) const {
    bool touches = false;
    WalkLeavesTouching(box, [&](const btDbvtNode*) {
        touches = true;
        // One touching leaf settles it, so the walk stops.
        return false;
    });
    return touches;
}

Aabb ColliderTree::FiledBox(Leaf leaf) {
    const btVector3& lo = leaf->volume.Mins();
    const btVector3& hi = leaf->volume.Maxs();
    return {{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}};
}

void ColliderTree::Query(const Aabb& box, std::vector<std::uint32_t>& slots) const {
    WalkLeavesTouching(box, [&](const btDbvtNode* leaf) {
        slots.push_back(SlotOf(leaf));
        return true;
    });
}

}  // namespace th
