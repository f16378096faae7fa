#pragma once

#include <optional>

#include "app/AppOptions.h"
#include "platform/device/LocalAdNetwork.h"

namespace th {

class DebugLog;

// The house network's setup for a run: the deployment from the assets folder's
// ads/deployment.json, the network's settings from ads/house_network.json with the command
// line's overrides, and `viewer` to answer the shows. Empty when a file cannot be used: the
// reason is logged, once, and the run goes on with ads switched off.
std::optional<HouseAdSetup> LoadHouseAdSetup(const AppOptions& options, AdWatch viewer, DebugLog& log);

}  // namespace th
