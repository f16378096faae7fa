#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace th {

class AnalyticsSdk;
class AdSdk;
class Component;
class ComponentIndex;
class ComponentRegistry;
class DebugLog;
class FrameClock;
class Haptics;
class HapticsSwitch;
class InputState;
class NavigationWorld;
class ObjectRegistry;
class PhysicsWorld;
struct PlayReport;
class PreferencesStore;
class RandomSource;
class Report;
class SceneObject;
class ScreenCapture;
class SequenceScheduler;
class SoundService;
class Template;
class Transform;
struct SceneEnvironment;
struct ScreenInfo;
enum class ObjectStage : std::uint8_t;

// The world a scene object lives in, as objects, components and the parts of the engine below
// the assembly see it. The engine implements it; nothing in the engine's lower folders knows
// the engine itself, so each of them can be built and tested on its own.
class World {
public:
    // Services.
    virtual FrameClock& Time() = 0;
    virtual InputState& Input() = 0;
    virtual DebugLog& Log() = 0;
    virtual RandomSource& Random() = 0;
    virtual PhysicsWorld& Physics() = 0;
    virtual NavigationWorld& Navigation() = 0;
    virtual PreferencesStore& Prefs() = 0;
    // The device's haptics, behind the player's vibration choice (Vibration).
    virtual th::Haptics& Haptics() = 0;
    virtual HapticsSwitch& Vibration() = 0;
    virtual ScreenCapture& Capture() = 0;
    virtual AnalyticsSdk& Analytics() = 0;
    virtual AdSdk& Ads() = 0;
    virtual SoundService& Sound() = 0;
    virtual SequenceScheduler& Sequences() = 0;
    virtual SceneEnvironment& Environment() = 0;
    virtual ScreenInfo& Screen() = 0;
    virtual ComponentRegistry& ComponentTypes() = 0;
    virtual ComponentIndex& Index() = 0;
    virtual const ObjectRegistry& Registry() const = 0;

    // Objects. Removal takes effect at the end of the frame.
    virtual SceneObject& CreateObject(std::string name, th::Transform* parent = nullptr) = 0;
    virtual void Destroy(SceneObject& object) = 0;
    // A copy of a template: at a world pose with no parent, under a parent keeping the
    // template's local pose, or under a parent at a world pose. References inside the template
    // point into the copy. Null when the template is empty.
    virtual SceneObject* Instantiate(const Template& source, Vec3 position, Quat rotation) = 0;
    virtual SceneObject* Instantiate(const Template& source, th::Transform& parent) = 0;
    virtual SceneObject* Instantiate(const Template& source, th::Transform& parent, Vec3 position,
                                     Quat rotation) = 0;
    // Reloads the scene of that name (from the active scene's folder) at the end of the frame.
    virtual void RequestSceneLoad(const std::string& name) = 0;
    virtual std::string ActiveSceneName() const = 0;

    // Queues a device notification; it is delivered at step 2 of the next frame.
    virtual void PostNotification(std::function<void()> notification) = 0;

    // The game's part of the state dump: `reporter` adds its keys to the report's object.
    virtual void SetStateReporter(std::function<void(Report&)> reporter) = 0;
    virtual void ReportState(Report& out) = 0;
    // The game's typed report of the play-through, for a player from outside (see PlayReport):
    // `reporter` fills it, cleared first.
    virtual void SetPlayReporter(std::function<void(PlayReport&)> reporter) = 0;
    virtual void ReportPlay(PlayReport& out) = 0;

    // For the scene loader and template copies: objects made with `stage` Building or Prototype
    // get no frame steps until BringToLife; Discard throws a failed build away untouched.
    virtual SceneObject& NewObject(std::string name, th::Transform* parent, ObjectStage stage) = 0;
    virtual void BringToLife(const std::vector<SceneObject*>& objectsInOrder) = 0;
    virtual void Discard(const std::vector<SceneObject*>& objects) = 0;

    // Called by objects and transforms as their state changes.
    virtual void ActivityChanged(SceneObject& object, bool active) = 0;
    virtual void RootChanged(SceneObject& object) = 0;
    virtual void ComponentAttached(SceneObject& object, Component& component) = 0;

protected:
    ~World() = default;
};

}  // namespace th
