#pragma once

#include "app/desktop/PointerRouter.h"

union SDL_Event;

namespace th {

class Engine;
class InterfaceLayer;

// Feeds the window's mouse, touch and keyboard events into the engine's input as the primary
// pointer (window pixels), key steering axes and key presses.
class DesktopInput {
public:
    // `pixelRatio` turns the event's window coordinates into the engine's screen pixels (the
    // space the interface is laid out in); touch positions are scaled by the engine's screen.
    void HandleEvent(const SDL_Event& event, Engine& engine, const InterfaceLayer& ui, float pixelRatio);
    // After every engine frame: ends keeping a release position once a frame reported it.
    void EndFrame(Engine& engine);

private:
    PointerRouter _pointer;
};

}  // namespace th
