#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/ShortList.h"
#include "platform/core/Transform.h"

namespace th {

class Component;
class World;
template <class T>
std::unique_ptr<T> KnowFrameStep(std::unique_ptr<T> component);  // Component.h

// Where an object is in its life. Prototypes are the stored templates: never updated, only
// copied. Objects being built by the scene loader or a template copy get their creation steps
// together when the build is complete.
enum class ObjectStage : std::uint8_t { Prototype, Building, Live };

class SceneObject {
public:
    // The name is kept by reference: its string must outlive the object (the engine keeps one
    // copy of each name it has given, which a wave of copies of one template all share).
    SceneObject(th::World& world, const std::string& name, ObjectStage stage);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    th::World& World() const { return *_world; }
    ObjectId Id() const { return _id; }
    const std::string& Name() const { return *_name; }
    th::Transform& Transform() { return _transform; }
    const th::Transform& Transform() const { return _transform; }

    bool IsActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active: only then does it get per-frame steps.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    ObjectStage Stage() const { return _stage; }
    bool IsRemovalPending() const { return _removalPending; }
    // The object (a root) and its subtree are kept when the scene is reloaded.
    void SurviveReloads() { _survivesReload = true; }
    bool SurvivesReloads() const { return _survivesReload; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found.push_back(t);
            }
        }
        return found;
    }
    // Attaches a component. On a live object its creation step runs at once (and its enable
    // step if the object is active); its first frame comes on the next frame.
    template <class T>
    T& AddComponent() {
        auto owned = th::KnowFrameStep(std::make_unique<T>());
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);
    // Room for `count` components, for a builder that knows how many it will attach.
    void ReserveComponents(std::size_t count);
    std::span<const std::unique_ptr<Component>> Components() const { return _components.View(); }

private:
    friend class Engine;
    friend class Transform;
    void RefreshHierarchyActivity();

    // A wave of copies makes thousands of these: the fields are ordered and sized to pack.
    th::World* _world;
    ObjectId _id;
    const std::string* _name;
    th::Transform _transform;
    ShortList<std::unique_ptr<Component>> _components;
    std::uint32_t _storageIndex = 0;  // position in the engine's object store
    ObjectStage _stage;
    bool _activeSelf : 1 = true;
    bool _activeInHierarchy : 1 = true;
    bool _removalPending : 1 = false;
    bool _survivesReload : 1 = false;
    bool _doomed : 1 = false;  // in the removal batch being carried out
};

}  // namespace th
