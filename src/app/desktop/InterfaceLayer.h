#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/desktop/ButtonPresser.h"
#include "app/desktop/InterfacePainter.h"
#include "app/desktop/SpriteLibrary.h"
#include "platform/core/Math.h"

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;
struct ImDrawList;
struct ImFont;

namespace th {

class Engine;
struct CameraView;

// The game's interface drawn over the 3D view: the engine's canvases (screen-space ones laid
// out from their reference resolution, world-space ones over their objects), the floating
// joystick and the full-screen fade, drawn with Dear ImGui into the window's GL context.
class InterfaceLayer {
public:
    // The GL context must be current whenever the layer is made, draws or is destroyed. Sprites
    // are read from `assetRoot`.
    InterfaceLayer(SDL_Window* window, void* glContext, std::filesystem::path assetRoot);
    ~InterfaceLayer();
    InterfaceLayer(const InterfaceLayer&) = delete;
    InterfaceLayer& operator=(const InterfaceLayer&) = delete;

    // Pointer events press and click the buttons: a button is clicked when the pointer that
    // went down on it comes up on it while it is interactable.
    void HandleEvent(const SDL_Event& event);
    // True where a press is the interface's: over a button the player can press now or over a
    // panel (as of the last drawn frame); the point is in the engine's screen pixels, as
    // DesktopInput feeds the pointer.
    bool WantsPointerAt(Vec2 windowPixel) const;
    // The buttons and panels as last drawn.
    const ButtonPresser& Buttons() const { return _buttons; }
    // Lays the canvases out on the engine's screen and draws them into the current GL
    // framebuffer. `uiScale` is drawable pixels per engine screen pixel: 1 when the engine's
    // screen is the drawable, the display's pixel ratio when it is the window's logical size.
    // `overlay` draws over the whole interface, in drawable pixels (the ad network's screens).
    using Overlay = std::function<void(ImDrawList& list, ImFont& font)>;
    void Draw(Engine& engine, const CameraView& camera, int drawableWidth, int drawableHeight, float uiScale,
              const Overlay& overlay = {});
    // What the last Draw put on the screen, widget by widget in draw order (the widgets stay
    // valid until the engine's next frame).
    const std::vector<DrawnWidget>& Drawn() const { return _drawn; }

private:
    void FitFont(int drawableHeight);
    Vec2 EventPoint(int windowX, int windowY) const;

    SDL_Window* _window;
    ImGuiContext* _context = nullptr;
    bool _canDraw = false;
    std::string _font;            // the font file's bytes, read at the first draw (empty: the built-in font)
    int _fontPixels = 0;          // size the font atlas was built at
    bool _rendererReady = false;  // the renderer made its font texture at its first frame
    ButtonPresser _buttons;
    std::vector<DrawnWidget> _drawn;
    SpriteLibrary _sprites;
    std::optional<std::int64_t> _pressingPointer;
    float _uiScale = 1;
    Vec2 _screenSize;  // the engine's screen at the last draw
};

}  // namespace th
