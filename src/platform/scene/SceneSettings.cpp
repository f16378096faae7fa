// The scene-wide settings: "physics", "navigation" and "environment".
#include "platform/navigation/TiledNavMesh.h"
#include "platform/scene/SceneLoaderPrivate.h"

namespace th::scenefile {

namespace {

// Each name here is both the key looked up in the file and, through RefuseUnknownKeys, part of the
// set of keys the section may hold. A setting that is not listed can't be written in a scene.
void Describe(Fields& f, PhysicsSettings& s) {
    f("queriesHitTriggers", s.queriesHitTriggers);
    f("gravity", s.gravity);
}

void Describe(Fields& f, NavigationSettings& s) {
    f("boundsMin", s.boundsMin);
    f("boundsMax", s.boundsMax);
    f("cellSize", s.cellSize);
    f("cellHeight", s.cellHeight);
    f("agentRadius", s.agentRadius);
    f("agentHeight", s.agentHeight);
    f("agentMaxClimb", s.agentMaxClimb);
    f("tileCells", s.tileCells);
    f("maxAgents", s.maxAgents);
    f("maxObstacles", s.maxObstacles);
}

void Describe(Fields& f, SceneEnvironment& s) {
    f("skyName", s.skyName);
    f("skyTop", s.skyTop);
    f("skyHorizon", s.skyHorizon);
    f("fogColor", s.fogColor);
    f("fogStart", s.fogStart);
    f("fogEnd", s.fogEnd);
}

// Fills one section of the settings. The type of `settings` picks the Describe overload above, so
// a new section needs an overload of its own.
template <class Settings>
void ReadSettings(const Json& document, const Place& at, std::string_view key, Settings& settings) {
    const Json* value = Member(document, key);
    // A missing section is no error: the settings keep the values the caller passed in.
    if (!value) {
        return;
    }
    if (!value->is_object()) {
        Expected(at.Key(key), "an object", *value);
    }
    JsonFields fields(*value, at.Key(key), {});
    Describe(fields, settings);
    // Must come after Describe, whose calls are what tell `fields` the known keys.
    fields.RefuseUnknownKeys("the " + std::string(key) + " settings");
}

}  // namespace

void ReadSceneSettings(const Document& scene, SceneSettings& settings) {
    ReadSettings(scene.json, scene.Root(), "physics", settings.physics);
    ReadSettings(scene.json, scene.Root(), "navigation", settings.navigation);
    // Checked only when the file has the section. The values are judged once all are read, and a
    // problem is reported at the section as a whole, not at one key.
    if (std::string problem;
        Member(scene.json, "navigation") && !CheckNavigationSettings(settings.navigation, problem)) {
        scene.Root().Key("navigation").Fail(problem);
    }
    ReadSettings(scene.json, scene.Root(), "environment", settings.environment);
}

}  // namespace th::scenefile
