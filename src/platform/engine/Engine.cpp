#include "platform/engine/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/SoundService.h"
#include "platform/core/Component.h"
#include "platform/core/PlayReport.h"
#include "platform/core/Report.h"
#include "platform/core/ThreadCpuTime.h"
#include "platform/device/AdSdk.h"
#include "platform/device/PreferencesStore.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/presentation/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TemplateCopy.h"

namespace th {

namespace {
constexpr std::string_view kSceneSuffix = ".scene.json";
}

Engine::Engine(DeviceServices services, std::uint64_t seed)
    : _services(services),
      _haptics(*services.haptics),
      _random(seed),
      _physics(std::make_unique<PhysicsWorld>()),
      _navigation(std::make_unique<NavigationWorld>(*this)) {
    RegisterPlatformComponents(_componentTypes);
    _services.ads->Attach(*this);
    if (!_services.sound) {
        _silentBackend = std::make_unique<NullAudioBackend>();
        _silentSound = std::make_unique<SoundService>(*_silentBackend);
        _services.sound = _silentSound.get();
    }
}

Engine::~Engine() {
    // Live objects go first, so their OnRemove can still use the templates and the services.
    // Prototypes are in no root list, so SetTemplates({}) removes them separately.
    for (SceneObject* root : _roots) {
        Destroy(*root);
    }
    RemovePending();
    SetTemplates({});
    _services.ads->Detach();
}

// ---- Scenes ----

// Replacing the scene under the frame's own iteration would pull objects from beneath the
// components being stepped: during a frame, RequestSceneLoad is the way.
bool Engine::RefuseLoadDuringFrame(std::string& error) const {
    if (_inFrame) {
        error = "a scene cannot be loaded during a frame; request it to load at the frame's end";
    }
    return _inFrame;
}

bool Engine::LoadScene(const std::string& path, std::string& error) {
    if (RefuseLoadDuringFrame(error)) {
        return false;
    }
    // The new scene is built in full before the old one is touched, so a failure here leaves the
    // running scene and its path as they were.
    std::optional<LoadedScene> scene = BuildSceneFromFile(*this, path, error);
    if (!scene) {
        return false;
    }
    _activeScenePath = path;
    // Empty text marks the active scene as coming from a file; ReloadIfRequested goes by that.
    _activeSceneText.clear();
    return Adopt(*scene);
}

bool Engine::LoadSceneText(const std::string& json, const std::string& name, std::string& error) {
    if (RefuseLoadDuringFrame(error)) {
        return false;
    }
    std::optional<LoadedScene> scene = BuildSceneFromText(*this, json, name, ".", error);
    if (!scene) {
        return false;
    }
    _activeScenePath = name;
    _activeSceneText = json;
    return Adopt(*scene);
}

// The new scene's objects are the only ones still being built.
bool Engine::Adopt(LoadedScene& scene) {
    for (SceneObject* root : _roots) {
        if (root->Stage() == ObjectStage::Live && !root->SurvivesReloads()) {
            Destroy(*root);
        }
    }
    RemovePending();
    SetTemplates(std::move(scene.templates));
    _environment = scene.settings.environment;
    _physics->Configure(scene.settings.physics);
    _navigation->Configure(scene.settings.navigation);
    BringToLife(scene.objects);
    // Every character the crowd is sized for comes with its collider.
    _physics->ReserveColliders(static_cast<std::size_t>(std::max(scene.settings.navigation.maxAgents, 0)));
    _navigation->Build();
    // Objects that removed themselves while being created (a second copy of a survivor) go
    // before the first frame.
    RemovePending();
    return true;
}

std::string Engine::ActiveSceneName() const {
    std::string name = std::filesystem::path(_activeScenePath).filename().string();
    // "levels/Cave.scene.json" gives "Cave". A name without the suffix, or made of nothing else,
    // is returned whole.
    if (name.size() > kSceneSuffix.size() && name.ends_with(kSceneSuffix)) {
        name.resize(name.size() - kSceneSuffix.size());
    }
    return name;
}

void Engine::RequestSceneLoad(const std::string& name) {
    // The last request before the frame's end wins; an empty name amounts to no request.
    _requestedScene = name;
}

void Engine::ReloadIfRequested() {
    if (_requestedScene.empty()) {
        return;
    }
    // Cleared before loading, so a failed load is not tried again each frame, and a request made
    // by the new scene's creation steps waits for the next frame's end.
    std::string name = std::exchange(_requestedScene, {});
    // A reload happens behind a fade, so it is a good moment to wait for the saves to reach the
    // disk: the progress of the play-through just ended then survives a power loss as well.
    Prefs().Flush();
    std::string error;
    bool loaded;
    if (name == ActiveSceneName() && !_activeSceneText.empty()) {
        // Passes a copy of the text, since LoadSceneText assigns to the member it would otherwise
        // be reading from.
        loaded = LoadSceneText(std::string(_activeSceneText), _activeScenePath, error);
    } else if (name == ActiveSceneName()) {
        loaded = LoadScene(_activeScenePath, error);
    } else {
        // Other scenes are looked for beside the active one: from "levels/Cave.scene.json", the
        // name "Forest" leads to "levels/Forest.scene.json".
        auto folder = std::filesystem::path(_activeScenePath).parent_path();
        loaded = LoadScene((folder / (name + std::string(kSceneSuffix))).string(), error);
    }
    if (!loaded) {
        _log.Warn("scene not loaded: " + error);
    }
}

// ---- The frame ----

void Engine::Step(float unscaledDelta) {
    double mark = _profiling ? ThreadCpuSeconds() : 0;
    // Sets `part` to the time since the last mark.
    auto lap = [&](double& part) {
        if (_profiling) {
            const double now = ThreadCpuSeconds();
            part = now - mark;
            mark = now;
        }
    };
    _inFrame = true;
    // Components created from here on, notifications included, get their first frame next frame.
    const std::size_t firstFramesDue = _awaitingFirstFrame.size();
    _clock.BeginFrame(unscaledDelta);
    _input.Sample();
    // Step 2: the ad SDK queues what has come due by now, then every queued notification goes out.
    _services.ads->BeginFrame();
    std::vector<std::function<void()>> notifications;
    notifications.swap(_notifications);
    for (auto& notify : notifications) {
        notify();
    }
    RunFirstFrames(firstFramesDue);
    RunFrameSteps();
    _sequences.Resume(_clock.FrameCount(), _clock.Delta(), _clock.UnscaledDelta());
    lap(_lastFrame.game);
    _navigation->Step(_clock.Delta());
    lap(_lastFrame.navigation);
    _physics->Step(_clock.Delta());
    lap(_lastFrame.physics);
    EndFrameSound();
    lap(_lastFrame.sound);
    _inFrame = false;
    EndFrame();
    lap(_lastFrame.endOfFrame);
}

// What the frame asked to hear starts now, heard from the main camera.
void Engine::EndFrameSound() {
    ListenerPose listener;
    if (const Camera* camera = Camera::Main(*this)) {
        const th::Transform& pose = camera->Transform();
        listener = {pose.Position(), pose.Forward(), pose.Up()};
    }
    _services.sound->EndFrame(listener, _clock.UnscaledTime(), _clock.GameTime(), _clock.Delta() == 0);
}

// Inactive components wait on; so do those created after the first `count` of the list. The
// sleepers at the front were inactive at the last pass and stay so until an object wakes, so
// they are looked at again only then (a hidden health bar's widgets may wait a whole game).
void Engine::RunFirstFrames(std::size_t count) {
    count = std::min(count, _awaitingFirstFrame.size());
    const std::size_t start = _objectWoke ? 0 : std::min(_firstFrameSleepers, count);
    _objectWoke = false;
    for (std::size_t i = start; i < count; ++i) {
        Component* component = _awaitingFirstFrame[i];
        if (component->Object().IsActiveInHierarchy()) {
            component->_hadFirstFrame = true;
            component->OnFirstFrame();
        }
    }
    const std::size_t done =
        _awaitingFirstFrame.EraseIf(start, count, [](const Component* c) { return c->_hadFirstFrame; });
    _firstFrameSleepers = count - done;
}

// The list is long and its components lie all over the heap: each one and then its object are
// fetched a few steps ahead of their turn. The list is walked a page at a time through the
// page's own entries (a step that adds components only adds pages, so they stay put).
void Engine::RunFrameSteps() {
    constexpr std::size_t kObjectAhead = 8;
    constexpr std::size_t kComponentAhead = 16;
    constexpr std::size_t kPage = PagedList<Component*>::kPageSize;
    const std::size_t count = _frameSteppers.size();
    for (std::size_t first = 0; first < count; first += kPage) {
        Component* const* page = &_frameSteppers[first];
        const std::size_t entries = std::min(kPage, count - first);
        for (std::size_t i = 0; i < entries; ++i) {
            if (i + kComponentAhead < entries) {
                __builtin_prefetch(page[i + kComponentAhead]);
            }
            if (i + kObjectAhead < entries) {
                __builtin_prefetch(page[i + kObjectAhead]->_object);
            }
            Component* component = page[i];
            if (component->_hadFirstFrame && component->Object().IsActiveInHierarchy()) {
                component->OnFrame();
            }
        }
    }
}

void Engine::EndFrame() {
    RemovePending();
    ReloadIfRequested();
}

void Engine::PostNotification(std::function<void()> notification) {
    _notifications.push_back(std::move(notification));
}

void Engine::ReportState(Report& out) {
    if (_reporter) {
        _reporter(out);
    }
}

void Engine::ReportPlay(PlayReport& out) {
    out.Clear();
    if (_playReporter) {
        _playReporter(out);
    }
}

// ---- Objects ----

SceneObject& Engine::NewObject(std::string name, th::Transform* parent, ObjectStage stage) {
    const std::string& kept = *_names.insert(std::move(name)).first;
    auto owned = std::make_unique<SceneObject>(*this, kept, stage);
    SceneObject& object = *owned;
    object._storageIndex = static_cast<std::uint32_t>(_objects.size());
    object._id = _registry.Add(&object);
    _objects.push_back(std::move(owned));
    if (stage != ObjectStage::Prototype) {
        _roots.push_back(&object);
    }
    if (parent) {
        object.Transform().SetParent(parent, false);
    }
    return object;
}

SceneObject& Engine::CreateObject(std::string name, th::Transform* parent) {
    return NewObject(std::move(name), parent, ObjectStage::Live);
}

// A component that a creation or enable step attaches gets its own steps at once, as on any
// live object, so both loops cover only the components each object was built with.
void Engine::BringToLife(const std::vector<SceneObject*>& objectsInOrder) {
    auto builtWithLoan = _builtWithLists.Borrow();
    std::vector<std::size_t>& builtWith = *builtWithLoan;
    builtWith.reserve(objectsInOrder.size());
    for (SceneObject* object : objectsInOrder) {
        object->_stage = ObjectStage::Live;
        builtWith.push_back(object->_components.size());
        for (auto& component : object->_components) {
            Adopt(*component);
        }
    }
    // Every creation step of the batch runs before any enable step.
    for (std::size_t o = 0; o < objectsInOrder.size(); ++o) {
        for (std::size_t i = 0; i < builtWith[o]; ++i) {
            objectsInOrder[o]->_components[i]->OnCreate();
        }
    }
    for (std::size_t o = 0; o < objectsInOrder.size(); ++o) {
        const SceneObject& object = *objectsInOrder[o];
        if (object.IsActiveInHierarchy() && !object.IsRemovalPending()) {
            for (std::size_t i = 0; i < builtWith[o]; ++i) {
                object._components[i]->OnEnable();
            }
        }
    }
}

void Engine::Adopt(Component& component) {
    _components.push_back(&component);
    if (component._hasFrameStep) {
        _frameSteppers.push_back(&component);
    }
    if (component._hasFrameStep || component._hasFirstFrameStep) {
        _awaitingFirstFrame.push_back(&component);
    }
}

// One attached to an object being removed (by a removal step of its own) goes with it.
void Engine::ComponentAttached(SceneObject& object, Component& component) {
    component._doomed = object._doomed;
    Adopt(component);
    component.OnCreate();
    if (object.IsActiveInHierarchy()) {
        component.OnEnable();
    }
}

// A component attached by one of these steps already had the step that matches its object.
void Engine::ActivityChanged(SceneObject& object, bool active) {
    _objectWoke = _objectWoke || active;
    const std::size_t count = object._components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (active) {
            object._components[i]->OnEnable();
        } else {
            object._components[i]->OnDisable();
        }
    }
}

// The roots follow the hierarchy, so a reload removes a detached object with the scene and keeps
// one put under a survivor. A new child was pushed last, so its search from the back is short.
void Engine::RootChanged(SceneObject& object) {
    if (object._stage == ObjectStage::Prototype) {
        return;
    }
    if (object.Transform().Parent()) {
        auto root = std::find(_roots.rbegin(), _roots.rend(), &object);
        if (root != _roots.rend()) {
            // The base of a reverse iterator lies one past its element, so it is advanced once to
            // erase the object itself.
            _roots.erase(std::next(root).base());
        }
    } else {
        _roots.push_back(&object);
    }
}

void Engine::Discard(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        // Removal follows at once instead of at the frame's end. Objects not yet live are freed
        // without OnRemove.
        Destroy(*object);
    }
    RemovePending();
}

void Engine::SetTemplates(std::vector<std::pair<std::string, SceneObject*>> templates) {
    for (auto& [name, prototype] : _templates) {
        // _templates only points at prototypes that _objects owns, so the old ones are queued
        // before the list that leads to them is replaced.
        _pendingRemoval.push_back(prototype);
    }
    _templates = std::move(templates);
    RemovePending();
}

Template Engine::FindTemplate(std::string_view name) const {
    for (const auto& [templateName, prototype] : _templates) {
        if (templateName == name) {
            return Template(prototype, templateName);
        }
    }
    return {};
}

SceneObject* Engine::FindByName(std::string_view name) const {
    // With duplicate names the first in storage order is returned, and removals can change that
    // order.
    for (const auto& object : _objects) {
        if (object->Stage() == ObjectStage::Live && !object->_removalPending && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

SceneObject* Engine::Instantiate(const Template& source, Vec3 position, Quat rotation) {
    return CopyToLife(source, nullptr, [&](SceneObject& copy) {
        copy.Transform().SetPositionAndRotation(position, rotation);
    });
}

SceneObject* Engine::Instantiate(const Template& source, th::Transform& parent) {
    return CopyToLife(source, &parent, [](SceneObject&) {});
}

SceneObject* Engine::Instantiate(const Template& source, th::Transform& parent, Vec3 position,
                                 Quat rotation) {
    return CopyToLife(source, &parent, [&](SceneObject& copy) {
        copy.Transform().SetPositionAndRotation(position, rotation);
    });
}

template <class Place>
SceneObject* Engine::CopyToLife(const Template& source, th::Transform* parent, Place place) {
    SceneObject* prototype = source.Prototype();
    if (!prototype) {
        return nullptr;
    }
    auto copies = _copyLists.Borrow();
    SceneObject& copy = _copier.Copy(*this, *prototype, parent, *copies);
    place(copy);
    BringToLife(*copies);
    return &copy;
}

// An object waiting for removal wakes without a word (it has no more enable steps), so the
// sleeping components are all looked at again at the next pass.
void Engine::Destroy(SceneObject& object) {
    if (object._removalPending) {
        return;
    }
    _objectWoke = true;
    object._removalPending = true;
    _pendingRemoval.push_back(&object);
}

void Engine::RemovePending() {
    while (!_pendingRemoval.empty()) {
        std::vector<SceneObject*> doomed;
        for (SceneObject* object : std::exchange(_pendingRemoval, {})) {
            if (!object->_doomed) {
                MarkDoomed(*object, doomed);
            }
        }
        for (SceneObject* object : doomed) {
            if (object->_stage == ObjectStage::Live) {
                for (std::size_t i = 0; i < object->_components.size(); ++i) {
                    object->_components[i]->OnRemove();
                }
            }
        }
        _physics->ReportRemovalExits();
        for (SceneObject* object : doomed) {
            _registry.Remove(object->_id);
        }
        _sequences.EndOrphans(_registry);
        auto isDoomed = [](const Component* c) { return c->_doomed; };
        _components.EraseIf(isDoomed);
        _frameSteppers.EraseIf(isDoomed);
        if (_awaitingFirstFrame.EraseIf(isDoomed) > 0) {
            _firstFrameSleepers = 0;
        }
        std::erase_if(_roots, [](const SceneObject* o) { return o->_doomed; });
        for (SceneObject* object : doomed) {
            th::Transform* parent = object->Transform().Parent();
            if (parent && !parent->Object()._doomed) {
                auto& siblings = parent->_children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->Transform()),
                               siblings.end());
            }
        }
        for (SceneObject* object : doomed) {
            const std::uint32_t index = object->_storageIndex;
            if (index + 1 != _objects.size()) {
                _objects[index] = std::move(_objects.back());
                _objects[index]->_storageIndex = index;
            }
            _objects.pop_back();
        }
    }
}

void Engine::MarkDoomed(SceneObject& object, std::vector<SceneObject*>& doomed) {
    object._doomed = true;
    object._removalPending = true;
    for (auto& component : object._components) {
        component->_doomed = true;
    }
    doomed.push_back(&object);
    for (th::Transform* child : object.Transform().Children()) {
        if (!child->Object()._doomed) {
            MarkDoomed(child->Object(), doomed);
        }
    }
}

}  // namespace th
