#pragma once

#include "platform/device/ScreenCapture.h"

namespace th {

class DebugLog;
class FrameTarget;

// Screenshots of the window: the last finished frame (world and interface) read back from
// the frame target and written as PNG, at the drawable's own resolution.
class WindowCapture final : public ScreenCapture {
public:
    WindowCapture(const FrameTarget& frame, DebugLog& log) : _frame(frame), _log(log) {}
    bool Save(const std::string& relativePath) override;

private:
    const FrameTarget& _frame;
    DebugLog& _log;
};

}  // namespace th
