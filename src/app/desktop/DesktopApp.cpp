#include "app/desktop/DesktopApp.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/bot/AutoplayBot.h"
#include "app/desktop/AdScreen.h"
#include "app/desktop/ControllerHaptics.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/InterfaceLayer.h"
#include "app/desktop/NoticeStrip.h"
#include "app/desktop/PageState.h"
#include "app/desktop/WindowCapture.h"
#include "app/desktop/WindowPainter.h"
#include "app/headless/AdNetworkSetup.h"
#include "app/headless/AppPaths.h"
#include "app/headless/DumpSchedule.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/SaveFolder.h"
#include "app/headless/ScriptedInput.h"
#include "app/headless/SoundSetup.h"
#include "app/headless/StateDump.h"
#include "app/headless/StopOnSignal.h"
#include "game/GameRegistration.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundService.h"
#include "platform/device/FileAnalytics.h"
#include "platform/engine/Engine.h"

namespace th {

namespace {

// A stall (a dragged window, a slow disk) must not turn into one giant simulation step.
constexpr std::int64_t kMaxFrameMicroseconds = 333'000;
// While the game waits (unfocused or minimised) the loop sleeps this long between looks.
constexpr int kIdleWaitMilliseconds = 50;

// Time between loop turns, as measured, capped. It is measured in whole microseconds, and each
// frame is the difference of two whole readings since the start, so the frames of a long
// session add up to the time that passed without a rounding error piling up.
class FrameTimer {
public:
    FrameTimer() : _frequency(SDL_GetPerformanceFrequency()), _start(SDL_GetPerformanceCounter()) {
        Restart();
    }
    // The next measurement starts now: time spent waiting is not the game's.
    void Restart() { _last = Microseconds(); }
    double SinceLast() const { return static_cast<double>(Microseconds() - _last) * 1e-6; }
    float Tick(double firstFrameSeconds) {
        const std::int64_t now = Microseconds();
        std::int64_t elapsed = _started ? now - _last : std::llround(firstFrameSeconds * 1e6);
        _started = true;
        _last = now;
        elapsed = std::min(elapsed, kMaxFrameMicroseconds);
        // A whole number of microseconds below a second is exact enough in a float for the
        // engine's clock to count it as exactly that many.
        return static_cast<float>(static_cast<double>(elapsed) * 1e-6);
    }

private:
    // Since the timer was made; split so that the multiplication cannot overflow.
    std::int64_t Microseconds() const {
        const Uint64 counts = SDL_GetPerformanceCounter() - _start;
        return static_cast<std::int64_t>(counts / _frequency * 1'000'000 +
                                         counts % _frequency * 1'000'000 / _frequency);
    }

    Uint64 _frequency;
    Uint64 _start;
    std::int64_t _last = 0;
    bool _started = false;
};

// What happened to the window since the last look.
struct WindowState {
    bool closed = false;
    bool minimised = false;
    bool focused = true;  // until told otherwise: without a window manager no focus event ever comes
};

void EchoToStandardError(DebugLog& log) {
    log.SetEcho([](std::string_view line) { std::cerr << line << '\n'; });
}

// A log whose lines also go to standard error from its first line on.
DebugLog StandardErrorLog() {
    DebugLog log;
    EchoToStandardError(log);
    return log;
}

// Everything that lives while the window is open, in the order it must be built and torn down.
class DesktopSession {
public:
    // The device log echoes before the services are built, so what they report while starting
    // (a damaged save, ads switched off) reaches the terminal.
    DesktopSession(const AppOptions& options, DesktopWindow& window)
        : _options(options),
          _window(window),
          _deviceLog(StandardErrorLog()),
          _prefs(OpenPreferences(options, _deviceLog)),
          _haptics(options.hapticsLog, std::cout),
          _capture(_painter.Target(), _deviceLog, options.dataDir),
          _analytics(AnalyticsFolder(options), _deviceLog, options.analyticsLog ? &std::cout : nullptr),
          _ads(LoadHouseAdSetup(options, AdWatch::Player, _deviceLog), options.seed, _deviceLog),
          _speakers(_deviceLog, Hearing{}),
          _sound(_speakers, SoundLogStream(options)),
          _engine({_prefs.get(), &_haptics, &_capture, &_analytics, &_ads, &_sound}, options.seed),
          _interface(window.Handle(), window.GlContext(), options.assetDir),
          _adScreen(_ads),
          _notices(_deviceLog),
          _dumps(options.dumpInterval) {
        EchoToStandardError(_engine.Log());
        _haptics.Follow(_engine.Time());
#ifndef __EMSCRIPTEN__
        // The page fetches its sounds after the first frame and loads them then (th_page_load_sounds).
        LoadGameSounds(_sound, options, _deviceLog);
#endif
        RegisterGame(_engine, {.promoHand = options.promoHand, .debugKeys = options.debugKeys});
        if (options.autoplay) {
            _bot.emplace();
        }
    }

    // Loads what the run needs; false with the reason.
    bool Prepare(std::string& error) {
        // The command line checks these too, but a zero dump interval, for one, would never
        // leave DumpSchedule::IsDue, so the window does not rely on its caller.
        if (!CheckRunOptions(_options, error)) {
            return false;
        }
        if (!_options.scriptPath.empty() && !(_script = ScriptedInput::Load(_options.scriptPath, error))) {
            return false;
        }
        if (!_painter.Init(error)) {
            return false;
        }
        UpdateScreen();
        return _engine.LoadScene(_options.scenePath, error);
    }

    // Plays until the window closes, the run's limit is reached or a signal stops it; returns
    // the exit code.
    int Run() {
        Begin();
        for (Turn turn = PlayFrame(); turn != Turn::Ended; turn = PlayFrame()) {
            WaitForNextFrame(turn == Turn::Played);
        }
        return Finish();
    }

    // What one turn of the loop did: the loop waits for the next accordingly.
    enum class Turn { Played, Idle, Ended };

    void Begin() {
        if (_options.dumpState && _dumps.IsDue(0)) {
            WriteStateLine(_engine, std::cout);
        }
    }

    // One turn: the window's events, then a game step (or the ad's countdown) and a rendered
    // frame. The page's browser calls this once per display frame; the desktop's loop above.
    Turn PlayFrame() {
        if (_stop.Signal()) {
            return Turn::Ended;
        }
        PumpEvents();
        if (_state.closed) {
            return Turn::Ended;
        }
        if (_state.minimised) {
            _sound.HoldStill(true);
            _timer.Restart();
            return Turn::Idle;
        }
        float delta = _timer.Tick(1.0 / _window.RefreshRate());
        UpdateScreen();
        _notices.Advance(delta);
        // Behind a full-screen ad the game holds still; the ad's countdown runs instead.
        const bool watching = _state.focused && _adScreen.IsCovering();
        bool advance = _state.focused && !IsLimitReached() && !watching;
        _sound.HoldStill(!advance);
        if (advance) {
            StepGame(delta);
        } else if (watching) {
            _adScreen.Advance(delta);
            if (_bot) {
                _adScreen.CloseOnceWatched();
            }
        } else {
            _timer.Restart();
        }
        Render(advance ? _engine.Time().Delta() : 0.0f);
        if (IsLimitReached()) {
            return Turn::Ended;
        }
        return advance || watching ? Turn::Played : Turn::Idle;
    }

    // The end of the run: the bot's summary, the screenshot asked for; returns the exit code.
    int Finish() {
        if (_bot) {
            _bot->WriteSummary(_engine, std::cout);
        }
        std::cout.flush();
        const bool saved = SaveRequestedScreenshot();
        const bool hadLimit = _options.frames >= 0 || _options.seconds >= 0;
        const int stopped = _stop.ExitCode(hadLimit, _engine.Time().FrameCount(), std::cerr);
        return stopped != 0 ? stopped : saved ? 0 : 1;
    }

    Engine& GetEngine() { return _engine; }
    void LoadSounds() { LoadGameSounds(_sound, _options, _deviceLog); }
    // The sound log's lines written since the last look (the page keeps them for its script).
    std::string TakeSoundLines() {
        std::string lines = _soundLines.str();
        _soundLines.str({});
        return lines;
    }
    const InterfaceLayer& Interface() const { return _interface; }
    float PixelRatio() const { return _window.PixelRatio(); }

private:
    void PumpEvents() {
        SDL_Event event;
        float pixelRatio = _window.PixelRatio();
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                _state.closed = true;
            } else if (event.type == SDL_WINDOWEVENT) {
                OnWindowEvent(event.window.event);
            }
            if (_adScreen.HandleEvent(event, ScreenSize(), pixelRatio)) {
                continue;
            }
            _interface.HandleEvent(event);
            _input.HandleEvent(event, _engine, _interface, pixelRatio);
        }
    }

    // The time the window spent hidden or unfocused is not the game's: a page's tab in the
    // background gets no frames at all, and its first one back must not step over the gap.
    void OnWindowEvent(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:  // a page's tab put in the background
                _state.minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                _state.minimised = false;
                _timer.Restart();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _state.focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _state.focused = true;
                _timer.Restart();
                break;
            default:
                break;
        }
    }

    // The engine's screen is the drawable: screenshots and the interface work in real pixels.
    void UpdateScreen() {
        PixelSize drawable = _window.DrawableSize();
        ScreenInfo& screen = _engine.Screen();
        screen.width = static_cast<float>(drawable.width);
        screen.height = static_cast<float>(drawable.height);
        screen.pixelScale = _window.PixelRatio();
        _adScreen.KeepClear(screen);
    }

    Vec2 ScreenSize() const {
        PixelSize drawable = _window.DrawableSize();
        return {static_cast<float>(drawable.width), static_cast<float>(drawable.height)};
    }

    bool IsLimitReached() {
        const FrameClock& clock = _engine.Time();
        if (_options.frames >= 0) {
            return clock.FrameCount() >= static_cast<std::uint64_t>(_options.frames);
        }
        return _options.seconds >= 0 && clock.UnscaledTime() >= _options.seconds;
    }

    void StepGame(float delta) {
        std::uint64_t frame = _engine.Time().FrameCount() + 1;
        if (_script) {
            _script->Apply(_engine, frame);
        }
        if (_bot) {
            _bot->Play(_engine);
        }
        _engine.Step(delta);
        _input.EndFrame(_engine);
        if (_options.dumpState && _dumps.IsDue(_engine.Time().UnscaledTime())) {
            WriteStateLine(_engine, std::cout);
        }
    }

    void Render(float gameDelta) {
        PixelSize drawable = _window.DrawableSize();
        const auto paintOver = [this](ImDrawList& list, ImFont& font) {
            _adScreen.Paint(list, font, ScreenSize());
            _notices.Paint(list, font, ScreenSize());
        };
        if (!_painter.Paint(_engine, _interface, gameDelta, drawable.width, drawable.height, paintOver)) {
            _deviceLog.Warn("the graphics driver refused a frame buffer of the window's size");
        }
        _painter.Target().PresentToWindow(drawable.width, drawable.height);
        _window.Present();
    }

    // Without working vsync (or while the game waits) the loop would spin a core for nothing.
    void WaitForNextFrame(bool advancing) {
        if (!advancing) {
            SDL_WaitEventTimeout(nullptr, kIdleWaitMilliseconds);
            _timer.Restart();
            return;
        }
        double period = 1.0 / _window.RefreshRate();
        double elapsed = _timer.SinceLast();
        if (elapsed < period * 0.5) {
            SDL_Delay(static_cast<Uint32>((period - elapsed) * 1000));
        }
    }

    bool SaveRequestedScreenshot() {
        if (_options.screenshotPath.empty()) {
            return true;
        }
        // The command line's path is the player's own, from the working folder.
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(_options.screenshotPath, ec);
        if (!_capture.Save(ec ? _options.screenshotPath : path.string())) {
            std::cerr << "timberhold: the screenshot " << _options.screenshotPath << " was not saved\n";
            return false;
        }
        return true;
    }

    const AppOptions& _options;
    DesktopWindow& _window;
    DebugLog _deviceLog;
    std::unique_ptr<PreferencesStore> _prefs;
    ControllerHaptics _haptics;
    WindowPainter _painter;
    WindowCapture _capture;
    FileAnalytics _analytics;
    LocalAdNetwork _ads;
    // The page keeps its --sound-log lines (asked for with ?sound-log) for window.timberhold
    // to take; the desktop prints them.
    std::ostream* SoundLogStream(const AppOptions& options) {
        if (!options.soundLog) {
            return nullptr;
        }
#ifdef __EMSCRIPTEN__
        return &_soundLines;
#else
        return &std::cout;
#endif
    }

    std::ostringstream _soundLines;
    OpenAlBackend _speakers;
    SoundService _sound;
    Engine _engine;
    InterfaceLayer _interface;
    AdScreen _adScreen;
    NoticeStrip _notices;
    DesktopInput _input;
    std::optional<ScriptedInput> _script;
    std::optional<AutoplayBot> _bot;
    DumpSchedule _dumps;
    FrameTimer _timer;
    WindowState _state;
    StopOnSignal _stop;
};

// Only drivers that show a window are tried: without a display SDL would fall back to ones
// that draw nowhere, and a window nobody can see is no window. Wayland is tried only where a
// compositor is announced, since looking for one that is not there prints the library's own
// complaint ahead of our notice. SDL_VIDEODRIVER in the environment still names any driver
// (SDL lets it override this hint): rendering without a screen.
void ChooseVisibleVideoDrivers() {
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
        const bool unannounced =
            name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("WAYLAND_SOCKET");
        if (!invisible && !unannounced) {
            drivers += (drivers.empty() ? "" : ",") + std::string(name);
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Opens the window and readies the run in it; null, with the reason on standard error, when
// either fails. `window` must outlive the session.
std::unique_ptr<DesktopSession> OpenSession(const AppOptions& options,
                                            std::unique_ptr<DesktopWindow>& window) {
    std::string error;
    window = DesktopWindow::Open(options, error);
    if (!window) {
        std::cerr << "timberhold: " << error << '\n';
        return nullptr;
    }
    auto session = std::make_unique<DesktopSession>(options, *window);
    if (!session->Prepare(error)) {
        std::cerr << "timberhold: " << error << '\n';
        return nullptr;
    }
    return session;
}

#ifdef __EMSCRIPTEN__
// The page: the browser calls one frame at a time and nothing may hold it in a loop, so the run
// lives on the heap from its start until the page closes; the page's script reaches it through
// the functions below.
struct PageRun {
    AppOptions options;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<DesktopSession> session;
};
PageRun* thePage = nullptr;

void PlayPageFrame() {
    if (thePage->session->PlayFrame() == DesktopSession::Turn::Ended) {
        thePage->session->Finish();
        emscripten_cancel_main_loop();
    }
}

// Returns only when the game cannot start; else the browser's frames carry it on from here.
int RunInPage(const AppOptions& options) {
    thePage = new PageRun{options, nullptr, nullptr};
    thePage->session = OpenSession(thePage->options, thePage->window);
    if (!thePage->session) {
        return 1;
    }
    thePage->session->Begin();
    EM_ASM({
        if (Module.onGameStarted)
            Module.onGameStarted();
    });
    emscripten_set_main_loop(PlayPageFrame, 0, true);
    return 0;
}
#else
int RunInWindow(const AppOptions& options) {
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<DesktopSession> session = OpenSession(options, window);
    return session ? session->Run() : 1;
}
#endif

}  // namespace

DesktopStart RunDesktop(const AppOptions& given, int& exitCode) {
    ChooseVisibleVideoDrivers();
    // SIGINT and SIGTERM end a window's run as they end a headless one (StopOnSignal), not as
    // a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Quit();
        return DesktopStart::NoDisplay;
    }
    AppOptions options = given;
    std::string error;
    if (!ResolveAppPaths(options, error)) {
        std::cerr << "timberhold: " << error << '\n';
        exitCode = 1;
    } else {
#ifdef __EMSCRIPTEN__
        exitCode = RunInPage(options);
#else
        exitCode = RunInWindow(options);
#endif
    }
    SDL_Quit();
    return DesktopStart::Ran;
}

#ifdef __EMSCRIPTEN__
// window.timberhold on the page (web/module.js). The text returned stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* th_page_state() {
    static std::string line;
    if (!thePage || !thePage->session) {
        return nullptr;
    }
    DesktopSession& session = *thePage->session;
    line = PageStateLine(session.GetEngine(), session.Interface().Buttons(), session.PixelRatio());
    return line.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int th_page_press_button(const char* name) {
    return thePage && thePage->session && PressButtonNamed(thePage->session->Interface().Buttons(), name);
}

// The page's script has put the sounds in /assets/sounds, after the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE void th_page_load_sounds() {
    if (thePage && thePage->session) {
        thePage->session->LoadSounds();
    }
}

// The sound log's lines since the last call, as --sound-log prints them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* th_page_sound_log() {
    static std::string lines;
    lines = thePage && thePage->session ? thePage->session->TakeSoundLines() : std::string();
    return lines.c_str();
}
#endif

}  // namespace th
