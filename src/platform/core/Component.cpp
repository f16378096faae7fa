#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace th {

th::Transform& Component::Transform() const { return _object->Transform(); }
th::Engine& Component::Engine() const { return _object->Engine(); }
FrameClock& Component::Time() const { return Engine().Time(); }
const InputState& Component::Input() const { return Engine().Input(); }
PhysicsWorld& Component::Physics() const { return Engine().Physics(); }
NavigationWorld& Component::Navigation() const { return Engine().Navigation(); }
PreferencesStore& Component::Prefs() const { return Engine().Prefs(); }
th::Haptics& Component::Haptics() const { return Engine().Haptics(); }
ScreenCapture& Component::Capture() const { return Engine().Capture(); }
DebugLog& Component::Log() const { return Engine().Log(); }
RandomSource& Component::Random() const { return Engine().Random(); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    return Engine().Sequences().Start(_object->Id(), std::move(sequence), Time().FrameCount());
}

void Component::StopSequence(SequenceHandle handle) { Engine().Sequences().Stop(handle); }

void Component::Invoke(std::string name, float seconds, std::function<void()> call) {
    Engine().Sequences().Invoke(_object->Id(), std::move(name), seconds, std::move(call), Time().FrameCount());
}

void Component::Destroy(SceneObject& object) const { Engine().Destroy(object); }

SceneObject* Component::Instantiate(const Template& source, Vec3 position, Quat rotation) const {
    return Engine().Instantiate(source, position, rotation);
}

SceneObject* Component::Instantiate(const Template& source, th::Transform& parent) const {
    return Engine().Instantiate(source, parent);
}

RefTarget RefTargetOf(const SceneObject* object) { return {&object->Engine().Registry(), object->Id()}; }
RefTarget RefTargetOf(const Component* component) { return RefTargetOf(&component->Object()); }
RefTarget RefTargetOf(const th::Transform* transform) { return RefTargetOf(&transform->Object()); }

}  // namespace th
