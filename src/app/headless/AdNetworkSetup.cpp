/*
 * Reads the two ad files in turn and lays the command line's values over the second. Either file
 * failing ends in one warning and an empty result.
 */
#include "app/headless/AdNetworkSetup.h"

#include <filesystem>
#include <string>

#include "platform/core/DebugLog.h"

namespace th {

std::optional<HouseAdSetup> LoadHouseAdSetup(const AppOptions& options, AdWatch viewer, DebugLog& log) {
    if (options.assetDir.empty()) {
        log.Warn("ads are off: the game's assets folder, which holds the ad deployment, was not found");
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(options.assetDir) / "ads";
    std::string error;
    std::optional<AdDeployment> deployment = ReadAdDeployment((folder / "deployment.json").string(), error);
    std::optional<HouseAdSettings> settings;
    // The settings are read only after a good deployment, so error still holds the first failure's
    // reason.
    if (deployment) {
        settings = ReadHouseAdSettings((folder / "house_network.json").string(), error);
    }
    if (!settings) {
        log.Warn("ads are off: " + error);
        return std::nullopt;
    }
    // An option that was given wins even when it is 0; one left unset keeps the file's value.
    settings->fillRate = options.adsFill.value_or(settings->fillRate);
    settings->displayFailRate = options.adsDisplayFail.value_or(settings->displayFailRate);
    settings->latency = options.adsLatency.value_or(settings->latency);
    settings->watch = viewer;
    return HouseAdSetup{std::move(*deployment), *settings};
}

}  // namespace th
