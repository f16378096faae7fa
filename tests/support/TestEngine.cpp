/*
 * Sets up an engine over the test doubles and wraps loading, stepping and lookup for tests.
 * LoadError does the loading and Load turns its message into an exception; StepSeconds converts a
 * time into a frame count for Step.
 */
#include "support/TestEngine.h"

#include <cmath>

#include "game/GameRegistration.h"
#include "platform/audio/SoundFolder.h"

namespace th {

namespace {

// Read once per test process: the lengths of the shipped sounds, without their samples.
const std::vector<NamedClip>& ShippedSoundLengths() {
    static const std::vector<NamedClip> clips = [] {
        DebugLog log;
        return ReadSoundFolder(TH_SOURCE_DIR "/assets/sounds", false, log);
    }();
    return clips;
}

}  // namespace

// A null `adSdk` or `otherSound` selects this object's own double.
TestEngine::TestEngine(std::uint64_t seed, AdSdk* adSdk, SoundService* otherSound)
    : sound(speakers, &soundLog),
      engine({&prefs, &haptics, &capture, &analytics, adSdk ? adSdk : &ads, otherSound ? otherSound : &sound},
             seed) {
    // The clips go to the object's own `sound`, even when the engine was given another service.
    for (const NamedClip& named : ShippedSoundLengths()) {
        sound.AddClip(named.name, named.clip);
    }
    RegisterGame(engine);
}

void TestEngine::Load(const std::string& json, const std::string& name) {
    std::string error = LoadError(json, name);
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}

std::string TestEngine::LoadError(const std::string& json, const std::string& name) {
    std::string error;
    return engine.LoadSceneText(json, name, error) ? std::string() : error;
}

void TestEngine::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(frameTime);
    }
}

void TestEngine::StepSeconds(float seconds, float frameTime) {
    // The small subtraction keeps float rounding from adding a frame: a quotient of 60.00001 still
    // gives 60 steps, while 30.6 rounds up to 31.
    Step(static_cast<int>(std::ceil(seconds / frameTime - 1e-4f)), frameTime);
}

SceneObject& TestEngine::Find(const std::string& name) {
    SceneObject* object = engine.FindByName(name);
    if (!object) {
        throw std::runtime_error("no live object named " + name);
    }
    return *object;
}

}  // namespace th
