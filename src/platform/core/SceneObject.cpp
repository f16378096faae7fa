/*
 * Keeps each object's effective activity in step with its own flag and its parent's, and takes
 * ownership of attached components. Only live objects report either change to the world; at other
 * stages it is just stored.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace th {

SceneObject::SceneObject(th::World& world, const std::string& name, ObjectStage stage)
    : _world(&world), _name(&name), _transform(*this), _stage(stage) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshHierarchyActivity();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    component->_object = this;
    // Taken before the move empties the pointer; the component itself stays put on the heap.
    Component& attached = *component;
    _components.push_back(std::move(component));
    if (_stage == ObjectStage::Live) {
        _world->ComponentAttached(*this, attached);
    }
    return attached;
}

void SceneObject::ReserveComponents(std::size_t count) {
    _components.reserve(count);
}

void SceneObject::RefreshHierarchyActivity() {
    const th::Transform* parent = _transform.Parent();
    bool now = _activeSelf && (!parent || parent->Object().IsActiveInHierarchy());
    // An unchanged result ends the walk: a child with its own flag off stays inactive when its
    // parent toggles, so its subtree needs no visit.
    if (now == _activeInHierarchy) {
        return;
    }
    // Stored before the world is told, so code run by that call reads the new state.
    _activeInHierarchy = now;
    if (_stage == ObjectStage::Live && !_removalPending) {
        _world->ActivityChanged(*this, now);
    }
    // Copy: an enable step may reparent or create children.
    const std::span<th::Transform* const> current = _transform.Children();
    std::vector<th::Transform*> children(current.begin(), current.end());
    for (th::Transform* child : children) {
        child->Object().RefreshHierarchyActivity();
    }
}

}  // namespace th
