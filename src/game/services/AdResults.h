#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/AnalyticsSdk.h"

namespace th {

// The outcome record that the full-screen ad controllers keep of their current show. The values
// are stored as they are declared; the names, spellings included, are what analytics and the
// state dump see.

// Was an ad loaded when the show was asked for; WAITED: it was not, but got displayed anyway.
enum class AvailableResult : std::int32_t { DEFAULT_VALUE = 0, SUCCES = 1, NOT_AVAILABLE = 2, WAITED = 3 };
// Was the ad displayed (START), or did a loaded ad fail to display (FAIL).
enum class StartedResult : std::int32_t { DEFAULT_VALUE = 0, FAIL = 1, START = 2 };
// How a displayed ad ended: watched through, clicked, or closed early (rewarded ads only).
enum class WatchResult : std::int32_t { DEFAULT_VALUE = 0, WATCHED = 1, CLICKED = 2, CANCELED = 3 };

std::string_view ResultName(AvailableResult result);
std::string_view ResultName(StartedResult result);
std::string_view ResultName(WatchResult result);

// The record of a show as analytics and the state dump take it.
AdShowRecord ShowRecord(std::string placement, std::string_view adType, AvailableResult available,
                        StartedResult started, WatchResult watch);

// Seconds from a failed load to the next attempt, after `retryAttempt` failures in a row:
// 2, 4, 8, 16, 32, then 64 for every later one.
float LoadRetryDelay(int retryAttempt);

}  // namespace th
