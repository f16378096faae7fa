/*
 * Gives a component its access to the engine by forwarding each call through `_object` to the
 * world that object belongs to. The service accessors, sequences, removal and instantiation all go
 * by way of World(). `_object` starts out null, so none of this can be used in a component's
 * constructor. The RefTargetOf overloads at the end reduce an object, component or transform to
 * the registry and id of its scene object.
 */
#include "platform/core/Component.h"

#include "platform/core/FrameClock.h"
#include "platform/core/Ref.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/World.h"

namespace th {

th::Transform& Component::Transform() const {
    return _object->Transform();
}
th::World& Component::World() const {
    return _object->World();
}
FrameClock& Component::Time() const {
    return World().Time();
}
const InputState& Component::Input() const {
    return World().Input();
}
PhysicsWorld& Component::Physics() const {
    return World().Physics();
}
NavigationWorld& Component::Navigation() const {
    return World().Navigation();
}
PreferencesStore& Component::Prefs() const {
    return World().Prefs();
}
th::Haptics& Component::Haptics() const {
    return World().Haptics();
}
ScreenCapture& Component::Capture() const {
    return World().Capture();
}
AnalyticsSdk& Component::Analytics() const {
    return World().Analytics();
}
AdSdk& Component::Ads() const {
    return World().Ads();
}
SoundService& Component::Sound() const {
    return World().Sound();
}
DebugLog& Component::Log() const {
    return World().Log();
}
RandomSource& Component::Random() const {
    return World().Random();
}

// The owner handed to the scheduler is the object's id, not this component, and the current frame
// count goes with it.
SequenceHandle Component::StartSequence(Sequence sequence) {
    return World().Sequences().Start(_object->Id(), std::move(sequence), Time().FrameCount());
}

void Component::StopSequence(SequenceHandle handle) {
    World().Sequences().Stop(handle);
}

// Filed under the same owner id and frame count as StartSequence; the name and the callable are
// moved on, not copied.
void Component::Invoke(std::string name, float seconds, std::function<void()> call) {
    World().Sequences().Invoke(_object->Id(), std::move(name), seconds, std::move(call), Time().FrameCount());
}

void Component::Destroy(SceneObject& object) const {
    World().Destroy(object);
}

SceneObject* Component::Instantiate(const Template& source, Vec3 position, Quat rotation) const {
    return World().Instantiate(source, position, rotation);
}

SceneObject* Component::Instantiate(const Template& source, th::Transform& parent) const {
    return World().Instantiate(source, parent);
}

SceneObject* Component::Instantiate(const Template& source, th::Transform& parent, Vec3 position,
                                    Quat rotation) const {
    return World().Instantiate(source, parent, position, rotation);
}

// The pointer is read at once, so it must not be null.
RefTarget RefTargetOf(const SceneObject* object) {
    return {&object->World().Registry(), object->Id()};
}
// Two components on one object yield the same target, so the result alone cannot tell them apart.
RefTarget RefTargetOf(const Component* component) {
    return RefTargetOf(&component->Object());
}
RefTarget RefTargetOf(const th::Transform* transform) {
    return RefTargetOf(&transform->Object());
}

}  // namespace th
