/*
 * Takes one frame through batching, upload and the two drawing passes, with the interface drawn
 * from the same batch camera as the world.
 */
#include "app/desktop/WindowPainter.h"

#include "app/desktop/InterfaceLayer.h"

namespace th {

bool WindowPainter::Paint(Engine& engine, InterfaceLayer& interface, float gameDelta, int drawableWidth,
                          int drawableHeight, const InterfaceLayer::Overlay& overlay) {
    const bool sized = _frame.Resize(drawableWidth, drawableHeight);
    // A height of 0 is replaced by 1 to keep the division finite.
    const float aspect =
        static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight > 0 ? drawableHeight : 1);
    _batcher.Build(engine, gameDelta, aspect, _batch);
    _renderer.Upload(_batch);
    _frame.BeginWorld();
    _renderer.Draw(_batch);
    _frame.BeginInterface();
    interface.Draw(engine, _batch.camera, drawableWidth, drawableHeight, 1.0f, overlay);
    return sized;
}

}  // namespace th
