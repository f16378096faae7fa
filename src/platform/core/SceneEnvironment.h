#pragma once

#include <string>

#include "platform/core/Math.h"

namespace th {

// The look of the scene as a whole, set by the scene file and by the level's own components.
struct SceneEnvironment {
    std::string skyName = "day";          // the sky material's name
    Color skyTop{0.36f, 0.62f, 0.93f, 1};
    Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 30;
    float fogEnd = 90;
};

// The screen the interface is laid out on, in pixels, as the front end reports it.
struct ScreenInfo {
    float width = 540;
    float height = 960;
    float pixelScale = 1;  // display scale (high-DPI)
    // Pixels along the bottom edge that the ad banner covers; the interface keeps above them.
    float bottomInset = 0;

    // The height the screen canvases are laid out in: all of it above the banner.
    float InterfaceHeight() const { return height > bottomInset ? height - bottomInset : 0; }
};

}  // namespace th
