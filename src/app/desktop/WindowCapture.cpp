#include "app/desktop/WindowCapture.h"

#include <cstdint>
#include <vector>

#include "app/desktop/FrameTarget.h"
#include "app/desktop/PngFile.h"
#include "platform/core/DebugLog.h"

namespace th {

bool WindowCapture::Save(const std::string& relativePath) {
    std::vector<std::uint8_t> pixels;
    if (!_frame.ReadFinished(pixels)) {
        _log.Warn("screenshot " + relativePath + " not saved: no frame has been rendered yet");
        return false;
    }
    std::string error;
    if (!WritePng(relativePath, _frame.Width(), _frame.Height(), pixels, error)) {
        _log.Warn(error);
        return false;
    }
    _log.Write("screenshot saved: " + relativePath);
    return true;
}

}  // namespace th
