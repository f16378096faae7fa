#pragma once

#include <filesystem>

#include "platform/device/ScreenCapture.h"

namespace th {

class DebugLog;
class FrameTarget;

// Screenshots of the window: the last finished frame (world and interface) read back from
// the frame target and written as PNG, at the drawable's own resolution, under `folder` (an
// absolute path given to Save is taken as it is).
class WindowCapture final : public ScreenCapture {
public:
    WindowCapture(const FrameTarget& frame, DebugLog& log, std::filesystem::path folder)
        : _frame(frame), _log(log), _folder(std::move(folder)) {}
    bool Save(const std::string& relativePath) override;

private:
    const FrameTarget& _frame;
    DebugLog& _log;
    std::filesystem::path _folder;
};

}  // namespace th
