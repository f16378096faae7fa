/*
 * Reads the finished frame back into memory and hands it to the PNG writer. If either step fails,
 * a warning is logged and false returned; success is logged only once the writer has reported it.
 */
#include "app/desktop/WindowCapture.h"

#include <cstdint>
#include <vector>

#include "app/desktop/FrameTarget.h"
#include "app/desktop/PngFile.h"
#include "platform/core/DebugLog.h"

namespace th {

bool WindowCapture::Save(const std::string& relativePath) {
    const std::string path = (_folder / relativePath).string();
    std::vector<std::uint8_t> pixels;
    if (!_frame.ReadFinished(pixels)) {
        _log.Warn("screenshot " + path + " not saved: no frame has been rendered yet");
        return false;
    }
    std::string error;
    if (!WritePng(path, _frame.Width(), _frame.Height(), pixels, error)) {
        _log.Warn(error);
        return false;
    }
    _log.Write("screenshot saved: " + path);
    return true;
}

}  // namespace th
