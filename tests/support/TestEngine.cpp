/*
 * Builds an engine over the test doubles, registers the game with it, and offers loading, stepping
 * and lookup by name. Load and Find turn failures into exceptions, while LoadError hands the
 * loader's message back for tests that expect one.
 */
#include "support/TestEngine.h"

#include <cmath>

#include "game/GameRegistration.h"

namespace th {

TestEngine::TestEngine(std::uint64_t seed, AdSdk* adSdk)
    : engine({&prefs, &haptics, &capture, &analytics, adSdk ? adSdk : &ads}, seed) {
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
    // Rounds up to whole frames. The small allowance absorbs float error: a quotient of 30.00001
    // still gives 30 frames, while 30.6 gives 31.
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
