#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct ImDrawList;
struct ImFont;

namespace th {

class DebugLog;

// What the game's services tell the player (that this session saves somewhere else than usual,
// say), in a strip across the top of the window, over everything, for the first seconds after
// each new notice. The lines come from the device log's notices.
class NoticeStrip {
public:
    static constexpr float kShownSeconds = 12;

    explicit NoticeStrip(const DebugLog& log) : _log(log) {}

    // Takes up the log's new notices and counts the window's frame time down.
    void Advance(float seconds);
    bool IsShowing() const { return !_lines.empty() && _left > 0; }
    // In drawable pixels, wrapped to the window's width.
    void Paint(ImDrawList& list, ImFont& font, Vec2 screenSize) const;

private:
    const DebugLog& _log;
    std::vector<std::string> _lines;
    float _left = 0;
};

}  // namespace th
