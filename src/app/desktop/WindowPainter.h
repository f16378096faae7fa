#pragma once

#include <string>

#include "app/desktop/FrameBatch.h"
#include "app/desktop/FrameTarget.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/InterfaceLayer.h"
#include "app/desktop/SceneBatcher.h"

namespace th {

class Engine;

// One frame of the window, in the order that makes the picture: the world (sky, meshes,
// shadows, trails, particles), then the whole interface over it — world-space canvases, then
// screen canvases by sort order — so what the top canvas draws last (the full-screen fade)
// covers everything, popups and joystick included. The frame stays in the target for
// screenshots and for the window to show. Needs the GL context current for its whole life.
class WindowPainter {
public:
    // Compiles the renderer's programs; false with the reason.
    bool Init(std::string& error) { return _renderer.Init(error); }
    // `gameDelta` is the game time since the last frame (0 while the game holds still). False
    // when the driver refused buffers of the drawable's size (the frame is then drawn as well
    // as it can be). `overlay` is drawn over the interface (the ad network's screens).
    bool Paint(Engine& engine, InterfaceLayer& interface, float gameDelta, int drawableWidth,
               int drawableHeight, const InterfaceLayer::Overlay& overlay = {});

    const FrameTarget& Target() const { return _frame; }
    FrameTarget& Target() { return _frame; }
    const FrameBatch& Batch() const { return _batch; }

private:
    FrameTarget _frame;
    GlRenderer _renderer;
    SceneBatcher _batcher;
    FrameBatch _batch;
};

}  // namespace th
