#include "platform/scene/SceneLoader.h"

#include <functional>

#include "platform/core/World.h"
#include "platform/scene/SceneLoaderPrivate.h"

namespace th {

namespace {

using scenefile::DocumentSet;
using scenefile::SceneBuilder;
using scenefile::SceneError;

// Reads the documents and builds them; on the first problem everything made so far is thrown
// away and `error` says what it was.
std::optional<LoadedScene> Build(World& world, const std::function<void(DocumentSet&)>& readDocuments,
                                 std::string& error) {
    // Declared outside the try block, so that its list of created objects can still be read after
    // a failure.
    SceneBuilder builder(world);
    try {
        // Lives until the builder has finished, as the nodes read from its JSON up to the last
        // field.
        DocumentSet documents;
        readDocuments(documents);
        return builder.Build(documents);
    } catch (const SceneError& problem) {
        error = problem.Message();
    }
    // Reached only after a SceneError. It removes what was created up to that point, so a failed
    // load leaves no part of a scene behind.
    world.Discard(builder.Created());
    return std::nullopt;
}

}  // namespace

std::optional<LoadedScene> BuildSceneFromFile(World& world, const std::string& path, std::string& error) {
    return Build(
        world, [&](DocumentSet& documents) { documents.AddSceneFile(path); }, error);
}

std::optional<LoadedScene> BuildSceneFromText(World& world, std::string_view json, const std::string& name,
                                              const std::string& folder, std::string& error) {
    return Build(
        world, [&](DocumentSet& documents) { documents.AddSceneText(json, name, folder); }, error);
}

}  // namespace th
