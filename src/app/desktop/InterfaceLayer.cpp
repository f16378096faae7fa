#include "app/desktop/InterfaceLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/desktop/GlApi.h"
#include "app/desktop/InterfaceLayout.h"
#include "app/desktop/InterfacePainter.h"
#include "platform/core/TextFile.h"
#include "platform/engine/Engine.h"

namespace th {
namespace {

// The mouse shares one id type with the fingers, so a single optional can tell who holds the
// button. The lowest value keeps it apart from ordinary finger ids.
constexpr std::int64_t kMousePointer = std::numeric_limits<std::int64_t>::min();

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// A font file is a few hundred kilobytes; the largest families a few tens of megabytes.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

// The font's file where the system keeps it, read through the game's file reader; empty when
// none can be read.
std::string ReadFont() {
    for (const char* path : kFontPaths) {
        std::string problem;
        if (std::optional<std::string> font = ReadTextFile(path, kMaxFontBytes, problem)) {
            return std::move(*font);
        }
    }
    return {};
}

// The shader dialect of the current context: GLSL ES 3 on GL ES, else 1.50 from GL 3.2 on.
const char* ShaderVersion() {
    if (!IsDesktopGl()) {
        return "#version 300 es";
    }
    return GlVersion() >= 32 ? "#version 150" : "#version 130";
}

// The atlas is built near the sizes text is drawn at on this window, so glyphs stay sharp;
// steps of 8 pixels keep a window being resized from rebuilding it every frame.
int FontPixelsFor(int drawableHeight) {
    // A twentieth of the height, limited to 16 to 160, then rounded up to a multiple of 8: 1080
    // gives 54 and then 56, while 300 gives 15, raised to 16.
    const int wanted = std::clamp(drawableHeight / 20, 16, 160);
    return (wanted + 7) / 8 * 8;
}

}  // namespace

InterfaceLayer::InterfaceLayer(SDL_Window* window, void* glContext, std::filesystem::path assetRoot)
    : _window(window), _sprites(std::move(assetRoot)) {
    // The context has to exist before the IO settings and both backends, which attach themselves
    // to it.
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the interface keeps no state between runs
    io.LogFilename = nullptr;
    // Keeps the SDL backend from changing the mouse cursor.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    _canDraw = ImGui_ImplOpenGL3_Init(ShaderVersion());
    if (!_canDraw) {
        std::cerr << "timberhold: the interface found no usable OpenGL and will not be drawn\n";
    }
}

InterfaceLayer::~InterfaceLayer() {
    // The backends shut down through the current context, so it is selected first and destroyed
    // last. The renderer backend is only shut down if it started.
    ImGui::SetCurrentContext(_context);
    if (_canDraw) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
}

Vec2 InterfaceLayer::EventPoint(int windowX, int windowY) const {
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
    // Window units become drawable pixels and then interface units. An 800 wide window with 1600
    // drawable pixels has ratio 2; at a scale of 4 the factor is 0.5, so x = 100 becomes 50. A
    // width of 0 falls back to ratio 1.
    const float ratio =
        windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1;
    const float toScreen = ratio / _uiScale;
    return {static_cast<float>(windowX) * toScreen, static_cast<float>(windowY) * toScreen};
}

void InterfaceLayer::HandleEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const auto press = [this](std::int64_t pointer, Vec2 at) {
        // The first pointer down owns the press; further fingers are ignored until it lifts.
        if (!_pressingPointer) {
            _pressingPointer = pointer;
            _buttons.Press(at);
        }
    };
    const auto release = [this](std::int64_t pointer, Vec2 at) {
        // Only the owning pointer can end the press, so lifting another finger does not trigger
        // the button.
        if (_pressingPointer == pointer) {
            _pressingPointer.reset();
            _buttons.Release(at);
        }
    };
    const auto fingerAt = [this](const SDL_TouchFingerEvent& finger) {
        // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1280 wide is
        // 640. No window scaling is needed.
        return Vec2{finger.x * _screenSize.x, finger.y * _screenSize.y};
    };
    // Touches come as finger events; SDL's mouse copies of them are left out.
    const bool realMouse = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                           event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT;
    if (realMouse && event.type == SDL_MOUSEBUTTONDOWN) {
        press(kMousePointer, EventPoint(event.button.x, event.button.y));
    } else if (realMouse) {
        release(kMousePointer, EventPoint(event.button.x, event.button.y));
    } else if (event.type == SDL_FINGERDOWN) {
        press(event.tfinger.fingerId, fingerAt(event.tfinger));
    } else if (event.type == SDL_FINGERUP) {
        release(event.tfinger.fingerId, fingerAt(event.tfinger));
    }
}

bool InterfaceLayer::WantsPointerAt(Vec2 windowPixel) const {
    return _buttons.TakesPointerAt(windowPixel);
}

void InterfaceLayer::FitFont(int drawableHeight) {
    const int pixels = FontPixelsFor(drawableHeight);
    if (pixels == _fontPixels) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    if (_fontPixels == 0) {
        _font = ReadFont();
        if (_font.empty()) {
            std::cerr
                << "timberhold: DejaVu Sans Bold not found (fonts-dejavu-core); using the built-in font\n";
        }
    }
    ImFontConfig config;
    if (!_font.empty()) {
        config.FontDataOwnedByAtlas = false;  // read once, kept here for every size
        io.Fonts->AddFontFromMemoryTTF(_font.data(), static_cast<int>(_font.size()),
                                       static_cast<float>(pixels), &config);
    } else {
        config.SizePixels = static_cast<float>(pixels);
        io.Fonts->AddFontDefault(&config);
    }
    _fontPixels = pixels;
    // Until the renderer's first frame it builds the texture itself.
    if (_rendererReady) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

void InterfaceLayer::Draw(Engine& engine, const CameraView& camera, int drawableWidth, int drawableHeight,
                          float uiScale, const Overlay& overlay) {
    _uiScale = uiScale > 0 ? uiScale : 1;
    _screenSize = {engine.Screen().width, engine.Screen().height};
    const std::vector<UiElement> elements = LayOutInterface(engine, camera);
    _buttons.SetHits(ButtonHitsOf(elements));
    _drawn.clear();
    if (!_canDraw || drawableWidth <= 0 || drawableHeight <= 0) {
        return;  // minimised: nothing to draw into
    }

    ImGui::SetCurrentContext(_context);
    FitFont(drawableHeight);
    ImGui_ImplOpenGL3_NewFrame();
    _rendererReady = true;
    ImGui_ImplSDL2_NewFrame();
    // The interface is drawn in drawable pixels, whatever the window's logical size.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    const InterfacePainter painter{*ImGui::GetBackgroundDrawList(),
                                   *io.Fonts->Fonts[0],
                                   _uiScale,
                                   _buttons.Pressed(),
                                   _sprites,
                                   engine.Log()};
    painter.Paint(elements, _drawn);
    if (overlay) {
        overlay(*ImGui::GetForegroundDrawList(), *io.Fonts->Fonts[0]);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace th
