/*
 * Turns the three outcome codes of an ad show into the texts its record carries, and spaces out
 * load retries. ShowRecord picks the ResultName overload by enum type; both full-screen
 * controllers build their records through it and take their retry waits from LoadRetryDelay.
 */
#include "game/services/AdResults.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace th {

namespace {
constexpr int kLongestRetryPower = 6;
}  // namespace

std::string_view ResultName(AvailableResult result) {
    switch (result) {
        case AvailableResult::DEFAULT_VALUE:
            return "DEFAULT_VALUE";
        case AvailableResult::SUCCES:
            return "SUCCES";
        case AvailableResult::NOT_AVAILABLE:
            return "NOT_AVAILABLE";
        case AvailableResult::WAITED:
            return "WAITED";
    }
    // Reached only by a value outside the enum; leaving out a default case lets compilers warn
    // about an enumerator without a name.
    return "unknown";
}

std::string_view ResultName(StartedResult result) {
    switch (result) {
        case StartedResult::DEFAULT_VALUE:
            return "DEFAULT_VALUE";
        case StartedResult::FAIL:
            return "FAIL";
        case StartedResult::START:
            return "START";
    }
    return "unknown";
}

std::string_view ResultName(WatchResult result) {
    switch (result) {
        case WatchResult::DEFAULT_VALUE:
            return "DEFAULT_VALUE";
        case WatchResult::WATCHED:
            return "WATCHED";
        case WatchResult::CLICKED:
            return "CLICKED";
        case WatchResult::CANCELED:
            return "CANCELED";
    }
    return "unknown";
}

AdShowRecord ShowRecord(std::string placement, std::string_view adType, AvailableResult available,
                        StartedResult started, WatchResult watch) {
    return {std::move(placement), std::string(adType), std::string(ResultName(available)),
            std::string(ResultName(started)), std::string(ResultName(watch))};
}

// Two to the power of the capped count: attempt 3 gives 8 s, attempt 9 is cut to 6 and gives 64 s.
float LoadRetryDelay(int retryAttempt) {
    return std::ldexp(1.0f, std::min(kLongestRetryPower, retryAttempt));
}

}  // namespace th
