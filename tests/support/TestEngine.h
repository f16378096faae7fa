#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundService.h"
#include "platform/core/Report.h"
#include "platform/device/AnalyticsSdk.h"
#include "platform/device/Haptics.h"
#include "platform/device/PreferencesStore.h"
#include "platform/device/ScreenCapture.h"
#include "platform/device/ScriptedAdSdk.h"
#include "platform/engine/Engine.h"

namespace th {

// An engine on a fixed step over recording doubles, with every platform and game component
// registered: load a scene from text, step frames, feed input, read back what happened.
class TestEngine {
public:
    // `adSdk` stands in for the scripted double (a real network under test), `sound` for the
    // recording sound service (a real device under test); they must outlive the engine.
    explicit TestEngine(std::uint64_t seed = 1, AdSdk* adSdk = nullptr, SoundService* sound = nullptr);

    // Loads a scene; a bad scene throws std::runtime_error with the loader's message.
    void Load(const std::string& json, const std::string& name = "test.scene.json");
    // Loads a scene and returns the loader's message, empty on success.
    std::string LoadError(const std::string& json, const std::string& name = "test.scene.json");

    void Step(int frames = 1, float frameTime = 1.0f / 60.0f);
    // Steps whole frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float frameTime = 1.0f / 60.0f);
    void SetTimeScale(float scale) { engine.Time().SetScale(scale); }

    InputState& Input() { return engine.Input(); }
    SceneObject& Find(const std::string& name);
    template <class T>
    T& Get(const std::string& name) {
        T* component = Find(name).GetComponent<T>();
        if (!component) {
            throw std::runtime_error("object " + name + " has no component of the wanted type");
        }
        return *component;
    }

    // The game's part of a state dump line, as the registered reporter fills it.
    Report GameReport() {
        Report report = Report::Object();
        engine.ReportState(report);
        return report;
    }

    DebugLog& Log() { return engine.Log(); }
    RecordingHaptics& Haptics() { return haptics; }
    MemoryPreferencesStore& Prefs() { return prefs; }
    RecordingScreenCapture& Capture() { return capture; }
    RecordingAnalytics& Analytics() { return analytics; }
    ScriptedAdSdk& Ads() { return ads; }
    // What the sound service asked of the device, and the service (the shipped sounds' lengths
    // loaded, so effects are admitted as in a run). The log lines, when a test wants them.
    RecordingAudioBackend& Speakers() { return speakers; }
    SoundService& Sound() { return sound; }
    std::string SoundLog() const { return soundLog.str(); }

    MemoryPreferencesStore prefs;
    RecordingHaptics haptics;
    RecordingScreenCapture capture;
    RecordingAnalytics analytics;
    ScriptedAdSdk ads;
    RecordingAudioBackend speakers;
    std::ostringstream soundLog;
    SoundService sound;
    Engine engine;
};

}  // namespace th
