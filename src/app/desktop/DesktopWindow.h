#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace th {

struct AppOptions;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The game's window with its OpenGL 3.3 core context (made current) and vsync when the
// display offers it. SDL's video must be initialised before Open and outlive the window.
class DesktopWindow {
public:
    // Null with the reason in `error` when the window or a suitable context cannot be made.
    static std::unique_ptr<DesktopWindow> Open(const AppOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }
    bool HasVsync() const { return _vsync; }

    PixelSize WindowSize() const;    // in the window system's units (mouse coordinates)
    PixelSize DrawableSize() const;  // in framebuffer pixels
    // Framebuffer pixels per window unit (above 1 on high-density displays).
    float PixelRatio() const;
    // The display's refresh rate, 60 when it does not say.
    int RefreshRate() const;

    void Present();

private:
    DesktopWindow(SDL_Window* window, void* context, bool vsync)
        : _window(window), _context(context), _vsync(vsync) {}

    SDL_Window* _window;
    void* _context;
    bool _vsync;
};

}  // namespace th
