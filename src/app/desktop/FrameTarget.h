#pragma once

#include <cstdint>
#include <vector>

namespace th {

// Where a frame is drawn before it reaches the window: the world into a multisampled buffer,
// resolved into a plain one that the interface is drawn over. The plain buffer keeps the
// finished frame after the window has been presented, so a screenshot can be read back at
// any time during the next frame.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers when the size changes. False if the driver refuses them.
    bool Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    void BeginWorld();      // the multisampled buffer becomes the target
    void BeginInterface();  // resolves the world into the finished buffer and targets it
    void PresentToWindow(int windowWidth, int windowHeight);

    // The finished frame as RGBA rows, top row first. False before the first frame.
    bool ReadFinished(std::vector<std::uint8_t>& rgba) const;

private:
    void Release();
    bool Create(int samples);

    int _width = 0;
    int _height = 0;
    bool _hasFrame = false;
    unsigned int _worldFramebuffer = 0;
    unsigned int _worldColor = 0;
    unsigned int _worldDepth = 0;
    unsigned int _finishedFramebuffer = 0;
    unsigned int _finishedColor = 0;
};

}  // namespace th
