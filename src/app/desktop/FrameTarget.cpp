/*
 * Holds the frame in two offscreen framebuffers: a multisampled one with depth for the world, and
 * a single-sampled one for the finished picture. Resize builds both; then each frame calls
 * BeginWorld, BeginInterface and PresentToWindow in that order. BeginInterface resolves the world
 * into the finished picture, which the interface is drawn over and which both the window and
 * ReadFinished take their pixels from. All of it needs the GL context current, the destructor
 * included.
 */
#include "app/desktop/FrameTarget.h"

#include <algorithm>
#include <cstring>

#include "app/desktop/GlApi.h"

namespace th {

namespace {

// Low-poly edges are long and straight: without multisampling every one of them crawls.
constexpr int kWantedSamples = 4;

// Zero samples gives plain single-sampled storage. The new buffer stays bound and the caller owns
// it.
GLuint Renderbuffer(int samples, GLenum format, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return buffer;
}

}  // namespace

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    glDeleteFramebuffers(1, &_worldFramebuffer);
    glDeleteFramebuffers(1, &_finishedFramebuffer);
    glDeleteRenderbuffers(1, &_worldColor);
    glDeleteRenderbuffers(1, &_worldDepth);
    glDeleteRenderbuffers(1, &_finishedColor);
    // GL ignores the name 0 when deleting, so zeroing the names makes a second Release harmless,
    // as when the destructor follows one from Resize.
    _worldFramebuffer = _finishedFramebuffer = _worldColor = _worldDepth = _finishedColor = 0;
    _hasFrame = false;
}

bool FrameTarget::Resize(int width, int height) {
    if (width == _width && height == _height && _finishedFramebuffer) {
        return true;
    }
    Release();
    // An empty drawable still gets a 1 by 1 target, since a framebuffer with zero-sized
    // attachments is not complete.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    // The driver's limit caps the wish: a limit of 8 gives 4 samples, a limit of 2 gives 2.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver without multisampled buffers still gets a picture, only with rough edges.
    return Create(std::min<int>(kWantedSamples, maxSamples)) || (Release(), Create(0));
}

// Leaves whatever it made in the members even on failure, so the caller must Release before trying
// again.
bool FrameTarget::Create(int samples) {
    _worldColor = Renderbuffer(samples, GL_RGBA8, _width, _height);
    _worldDepth = Renderbuffer(samples, GL_DEPTH_COMPONENT24, _width, _height);
    glGenFramebuffers(1, &_worldFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _worldFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _worldColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _worldDepth);
    bool worldComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // Same format and size as the world's colour, which resolving a multisampled buffer by blit
    // relies on.
    _finishedColor = Renderbuffer(0, GL_RGBA8, _width, _height);
    glGenFramebuffers(1, &_finishedFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _finishedFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _finishedColor);
    bool finishedComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return worldComplete && finishedComplete;
}

void FrameTarget::BeginWorld() {
    glBindFramebuffer(GL_FRAMEBUFFER, _worldFramebuffer);
    glViewport(0, 0, _width, _height);
}

// Call once the world is fully drawn: later drawing lands on the resolved picture, which has no
// depth buffer.
void FrameTarget::BeginInterface() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _worldFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _finishedFramebuffer);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _finishedFramebuffer);
    glViewport(0, 0, _width, _height);
    _hasFrame = true;
}

// The blit stretches the picture if the window's size differs from the target's.
void FrameTarget::PresentToWindow(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _finishedFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fails until BeginInterface has run since the last Release.
bool FrameTarget::ReadFinished(std::vector<std::uint8_t>& rgba) const {
    if (!_hasFrame) {
        return false;
    }
    auto rowBytes = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(_height));
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _finishedFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are flipped: with a height of 3, output row 0 comes
    // from row 2.
    for (int row = 0; row < _height; ++row) {
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(_height - 1 - row) * rowBytes, rowBytes);
    }
    // The screen is opaque; blended passes leave partial alpha that a PNG would show as holes.
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
        rgba[alpha] = 255;
    }
    return true;
}

}  // namespace th
