#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace th {

SceneObject::SceneObject(th::Engine& engine, std::string name, ObjectStage stage)
    : _engine(&engine), _name(std::move(name)), _transform(*this), _stage(stage) {}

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
    Component& attached = *component;
    _components.push_back(std::move(component));
    if (_stage == ObjectStage::Live) {
        _engine->ComponentAttached(*this, attached);
    }
    return attached;
}

void SceneObject::RefreshHierarchyActivity() {
    const th::Transform* parent = _transform.Parent();
    bool now = _activeSelf && (!parent || parent->Object().IsActiveInHierarchy());
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    if (_stage == ObjectStage::Live && !_removalPending) {
        _engine->ActivityChanged(*this, now);
    }
    // Copy: an enable step may reparent or create children.
    std::vector<th::Transform*> children = _transform.Children();
    for (th::Transform* child : children) {
        child->Object().RefreshHierarchyActivity();
    }
}

}  // namespace th
