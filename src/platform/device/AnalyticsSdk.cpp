/*
 * Turns a progression status into the lowercase word that FileAnalytics writes as "status"; a
 * value outside the enum gives "unknown".
 */
#include "platform/device/AnalyticsSdk.h"

namespace th {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

}  // namespace th
