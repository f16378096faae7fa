#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/ComponentIndex.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/DebugLog.h"
#include "platform/core/FrameClock.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/PagedList.h"
#include "platform/core/RandomSource.h"
#include "platform/core/SceneEnvironment.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/device/HapticsSwitch.h"
#include "platform/engine/ScratchLists.h"
#include "platform/input/InputState.h"
#include "platform/scene/TemplateCopy.h"

namespace th {

class AnalyticsSdk;
class AdSdk;
class Component;
class Haptics;
class NavigationWorld;
class PhysicsWorld;
class PreferencesStore;
class ScreenCapture;
class AudioBackend;
class SoundService;

// The device services an engine is given by its front end (or a test).
struct DeviceServices {
    PreferencesStore* prefs = nullptr;
    th::Haptics* haptics = nullptr;
    ScreenCapture* capture = nullptr;
    AnalyticsSdk* analytics = nullptr;
    AdSdk* ads = nullptr;
    // None: the engine plays silent on a service of its own (no device, no log).
    SoundService* sound = nullptr;
};

// Where one frame's time went, in seconds of the frame thread's CPU time.
struct FrameProfile {
    double game = 0;        // steps 1 to 5: input, notifications, first frames, frame steps, sequences
    double navigation = 0;  // step 6
    double physics = 0;     // step 7
    double sound = 0;       // the frame's sound effects started and its music set, after step 7
    double endOfFrame = 0;  // step 8
};

// One running game world: its objects, frame loop, time, sequences, physics and navigation.
// The assembly of the engine's parts; objects and components see it as their World.
class Engine final : public World {
public:
    Engine(DeviceServices services, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Components the scene files may name. Register before loading a scene.
    ComponentRegistry& ComponentTypes() override { return _componentTypes; }

    // Loads a scene file as the active scene (after removing every object that does not
    // survive reloads). On a bad file nothing changes and `error` says why.
    bool LoadScene(const std::string& path, std::string& error);
    // The same from JSON text; `name` stands for the file in messages and reloads.
    bool LoadSceneText(const std::string& json, const std::string& name, std::string& error);
    const std::string& ActiveScenePath() const { return _activeScenePath; }
    std::string ActiveSceneName() const override;
    void RequestSceneLoad(const std::string& name) override;

    // One frame, `unscaledDelta` seconds long: the frame contract, steps 1 to 8.
    void Step(float unscaledDelta);
    // While on, each frame's profile is kept (for benchmarks and tools; reading the CPU clock
    // between the steps costs about a microsecond a frame, so it is off unless asked for).
    void SetProfiling(bool on) { _profiling = on; }
    const FrameProfile& LastFrameProfile() const { return _lastFrame; }

    // Objects.
    SceneObject& CreateObject(std::string name, th::Transform* parent = nullptr) override;
    void Destroy(SceneObject& object) override;
    SceneObject* Instantiate(const Template& source, Vec3 position, Quat rotation) override;
    SceneObject* Instantiate(const Template& source, th::Transform& parent) override;
    SceneObject* Instantiate(const Template& source, th::Transform& parent, Vec3 position,
                             Quat rotation) override;
    const std::vector<SceneObject*>& Roots() const { return _roots; }
    // Every live component, in creation order.
    const PagedList<Component*>& Components() const { return _components; }
    SceneObject* FindObject(ObjectId id) const { return _registry.Find(id); }
    // The first live root object (or descendant) of that name; for tools, scripts and tests.
    SceneObject* FindByName(std::string_view name) const;
    Template FindTemplate(std::string_view name) const;

    // Services.
    FrameClock& Time() override { return _clock; }
    InputState& Input() override { return _input; }
    DebugLog& Log() override { return _log; }
    RandomSource& Random() override { return _random; }
    PhysicsWorld& Physics() override { return *_physics; }
    NavigationWorld& Navigation() override { return *_navigation; }
    PreferencesStore& Prefs() override { return *_services.prefs; }
    th::Haptics& Haptics() override { return _haptics; }
    HapticsSwitch& Vibration() override { return _haptics; }
    ScreenCapture& Capture() override { return *_services.capture; }
    AnalyticsSdk& Analytics() override { return *_services.analytics; }
    AdSdk& Ads() override { return *_services.ads; }
    SoundService& Sound() override { return *_services.sound; }
    SequenceScheduler& Sequences() override { return _sequences; }
    const ObjectRegistry& Registry() const override { return _registry; }
    SceneEnvironment& Environment() override { return _environment; }
    ScreenInfo& Screen() override { return _screen; }
    ComponentIndex& Index() override { return _index; }

    void PostNotification(std::function<void()> notification) override;

    void SetStateReporter(std::function<void(Report&)> reporter) override { _reporter = std::move(reporter); }
    void ReportState(Report& out) override;
    void SetPlayReporter(std::function<void(PlayReport&)> reporter) override {
        _playReporter = std::move(reporter);
    }
    void ReportPlay(PlayReport& out) override;

    SceneObject& NewObject(std::string name, th::Transform* parent, ObjectStage stage) override;
    void BringToLife(const std::vector<SceneObject*>& objectsInOrder) override;
    void Discard(const std::vector<SceneObject*>& objects) override;
    // Replaces the stored templates (the prototypes of the previous scene are removed).
    void SetTemplates(std::vector<std::pair<std::string, SceneObject*>> templates);

    void ActivityChanged(SceneObject& object, bool active) override;
    // An object gained its first parent or lost its last one.
    void RootChanged(SceneObject& object) override;
    void ComponentAttached(SceneObject& object, Component& component) override;

private:
    void RunFirstFrames(std::size_t count);
    void EndFrameSound();
    void RunFrameSteps();
    void EndFrame();
    void RemovePending();
    void MarkDoomed(SceneObject& object, std::vector<SceneObject*>& doomed);
    void ReloadIfRequested();
    bool RefuseLoadDuringFrame(std::string& error) const;
    bool Adopt(struct LoadedScene& scene);
    // A component of an object coming to life joins the engine's lists.
    void Adopt(Component& component);
    // Copies the template under `parent`, lets `place` pose the copy's root and brings the
    // copy to life; the root, or null for an empty template.
    template <class Place>
    SceneObject* CopyToLife(const Template& source, th::Transform* parent, Place place);

    DeviceServices _services;
    HapticsSwitch _haptics;
    std::unique_ptr<AudioBackend> _silentBackend;
    std::unique_ptr<SoundService> _silentSound;
    ComponentRegistry _componentTypes;
    ObjectRegistry _registry;
    FrameClock _clock;
    InputState _input;
    DebugLog _log;
    RandomSource _random;
    SequenceScheduler _sequences;
    SceneEnvironment _environment;
    ScreenInfo _screen;
    ComponentIndex _index;
    std::function<void(Report&)> _reporter;
    std::function<void(PlayReport&)> _playReporter;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<NavigationWorld> _navigation;
    TemplateCopier _copier;

    // Every object name given out, once each; objects point at theirs. The names come from the
    // scene and template files and the code, so the set stays as small as their content.
    std::unordered_set<std::string> _names;
    // The long lists grow by pages: a wave of copies adds to them without copying them whole.
    PagedList<std::unique_ptr<SceneObject>> _objects;  // owns every object, prototypes too
    std::vector<SceneObject*> _roots;                  // live and building roots, in order
    PagedList<Component*> _components;                 // live components, creation order
    PagedList<Component*> _frameSteppers;              // those with per-frame work, creation order
    PagedList<Component*> _awaitingFirstFrame;         // creation order
    std::size_t _firstFrameSleepers = 0;               // the front of that list, inactive at the last pass
    bool _objectWoke = false;                          // an object became active since the last pass
    ScratchLists<SceneObject*> _copyLists;             // each template copy's new objects
    ScratchLists<std::size_t> _builtWithLists;         // each batch's component counts
    std::vector<std::pair<std::string, SceneObject*>> _templates;
    std::vector<SceneObject*> _pendingRemoval;
    std::vector<std::function<void()>> _notifications;
    std::string _activeScenePath;
    std::string _activeSceneText;  // set when the active scene came from text
    std::string _requestedScene;
    bool _inFrame = false;  // between the start of a frame and its end-of-frame work
    bool _profiling = false;
    FrameProfile _lastFrame;
};

}  // namespace th
