/*
 * Opens the game window and its OpenGL context together, and answers questions about its size,
 * pixel density and refresh rate. Open works in a fixed order: buffer attributes, window, context,
 * then swap interval, which applies to the context just made current. A failure on the way
 * releases what was already made. Sizes are asked of SDL at each call, so they stay right after a
 * resize or a move to another display.
 */
#include "app/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>

#include "app/AppOptions.h"

namespace th {

namespace {

struct ContextVersion {
    int profile;
    int major;
    int minor;
};

// Desktops get 3.3 core; a device that only speaks OpenGL ES gets 3.0, which the same shaders suit.
constexpr ContextVersion kContexts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};

// A window taller than the screen would hide its bottom: shrink it to fit, keeping its shape.
PixelSize FittedToDisplay(int width, int height) {
    SDL_Rect usable;
    // If SDL cannot tell the usable area, or reports an empty one, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {width, height};
    }
    // The smallest ratio wins, and the 1.0 keeps a small window from being enlarged. A 1000x2000
    // request on a usable 1920x1000 gives 0.5, so 500x1000.
    double scale =
        std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

// The attributes are SDL's global state, read when a context is created, so they are set again
// before each attempt. The first version that works is kept; null means that none did.
SDL_GLContext CreateContext(SDL_Window* window) {
    for (const ContextVersion& version : kContexts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, version.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            return context;
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const AppOptions& options, std::string& error) {
    // SDL picks the window's pixel format when it creates the window, so these must be set before
    // that.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The world is drawn into buffers of our own; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    PixelSize size{options.width, options.height};
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        size = FittedToDisplay(options.width, options.height);
    }
    SDL_Window* window = SDL_CreateWindow("Timberhold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = CreateContext(window);
    if (!context) {
        // The error text is copied before the window is destroyed, so that the cleanup cannot
        // replace it.
        error = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
    bool vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // The window object now owns both handles. The constructor is private, which rules out
    // make_unique.
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, context, vsync));
}

DesktopWindow::~DesktopWindow() {
    // The context goes first, while the window it was made for still exists.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

PixelSize DesktopWindow::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(_window, &size.width, &size.height);
    return size;
}

PixelSize DesktopWindow::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(_window, &size.width, &size.height);
    return size;
}

float DesktopWindow::PixelRatio() const {
    PixelSize window = WindowSize();
    PixelSize drawable = DrawableSize();
    // A drawable 2560 wide in a window 1280 wide gives 2. A zero width falls back to 1 instead of
    // dividing by zero.
    return window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
}

int DesktopWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when it is unknown. The result must stay above zero, because the
    // main loop divides by it.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace th
