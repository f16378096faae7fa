/*
 * Keeps a bounded queue of text lines; Notify goes through Warn and Warn through Write, so
 * trimming and echoing happen in one place.
 */
#include "platform/core/DebugLog.h"

#include <algorithm>

namespace th {

void DebugLog::Write(std::string_view line) {
    if (_lines.size() == kKeep) {
        _lines.pop_front();
    }
    _lines.emplace_back(line);
    if (_echo) {
        _echo(line);
    }
}

void DebugLog::Warn(std::string_view line) {
    Write(std::string("warning: ").append(line));
}

void DebugLog::Notify(std::string_view line) {
    Warn(line);
    // Kept without the prefix, and not trimmed by kKeep.
    _notices.emplace_back(line);
}

// Matches whole lines, so a warning counts only with its prefix.
std::size_t DebugLog::Count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(_lines.begin(), _lines.end(), line));
}

bool DebugLog::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace th
