#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace th {

class AnalyticsSdk;
class AdSdk;
class Collider;
class DebugLog;
class Fields;
class FrameClock;
class Haptics;
class InputState;
class NavigationWorld;
class PhysicsWorld;
class PreferencesStore;
class RandomSource;
class SceneObject;
class SoundService;
class ScreenCapture;
class Template;
class Transform;
class World;

// A behaviour attached to a scene object. Override only the steps you need; the engine calls
// them in the order of the frame contract. The engine is reached only through these accessors,
// never through globals, so many engines can run one after another in one process.
//
// Inside a component, `Transform`, `World` and `Haptics` name the accessors; write the types
// as th::Transform, th::World and th::Haptics.
class Component {
public:
    virtual ~Component() = default;

    // Lists the scene settings of the component, once; the scene loader, template copies and
    // error messages all go through it.
    virtual void Describe(Fields&) {}

    // Frame steps (called by the engine).
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The object is being removed; the last chance to let go of engine resources.
    virtual void OnRemove() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    SceneObject& Object() const { return *_object; }
    th::Transform& Transform() const;
    th::World& World() const;
    FrameClock& Time() const;
    const InputState& Input() const;
    PhysicsWorld& Physics() const;
    NavigationWorld& Navigation() const;
    PreferencesStore& Prefs() const;
    th::Haptics& Haptics() const;
    ScreenCapture& Capture() const;
    AnalyticsSdk& Analytics() const;
    AdSdk& Ads() const;
    SoundService& Sound() const;
    DebugLog& Log() const;
    RandomSource& Random() const;

    template <class T>
    T* GetComponent() const;

    // Runs the sequence's first step now; it then lives with this component's object.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    // Calls `call` after `seconds` of game time (the name is for logs and debugging).
    void Invoke(std::string name, float seconds, std::function<void()> call);

    // Removal takes effect at the end of the frame.
    void Destroy(SceneObject& object) const;
    // Null when the template is empty.
    SceneObject* Instantiate(const Template& source, Vec3 position, Quat rotation) const;
    SceneObject* Instantiate(const Template& source, th::Transform& parent) const;
    SceneObject* Instantiate(const Template& source, th::Transform& parent, Vec3 position,
                             Quat rotation) const;

private:
    friend class Engine;  // runs the frame steps
    friend class SceneObject;
    template <class T>
    friend std::unique_ptr<T> KnowFrameStep(std::unique_ptr<T> component);
    SceneObject* _object = nullptr;
    bool _hadFirstFrame = false;
    // Most components (meshes, colliders, widgets) have no per-frame work; the engine calls
    // OnFrame only on those whose type overrides it. Unknown (true) for one made without
    // KnowFrameStep: it is then called every frame for nothing, which is slower but still right.
    bool _hasFrameStep = true;
    // The same for OnFirstFrame: only components with either step wait for their first frame.
    bool _hasFirstFrameStep = true;
    // Its object goes at the end of this removal pass; read where the engine sweeps its long
    // lists, so the sweep need not visit every object.
    bool _doomed = false;
};

// Whether components of type T have per-frame work (first-frame work): T, or a class between
// it and Component, overrides OnFrame (OnFirstFrame).
template <class T>
constexpr bool kHasFrameStep = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
template <class T>
constexpr bool kHasFirstFrameStep = !std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>;

// Tells a newly made component of type T whether it has per-frame and first-frame work; every maker of
// components (AddComponent, the component registry) passes them through it.
template <class T>
std::unique_ptr<T> KnowFrameStep(std::unique_ptr<T> component) {
    component->_hasFrameStep = kHasFrameStep<T>;
    component->_hasFirstFrameStep = kHasFirstFrameStep<T>;
    return component;
}

}  // namespace th

#include "platform/core/SceneObject.h"

template <class T>
T* th::Component::GetComponent() const {
    return _object->GetComponent<T>();
}
