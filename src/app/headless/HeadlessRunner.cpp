#include "app/headless/HeadlessRunner.h"

#include <cmath>
#include <csignal>
#include <memory>
#include <string>

#include "app/headless/AdNetworkSetup.h"
#include "app/headless/AppPaths.h"
#include "app/headless/AutoplayBot.h"
#include "app/headless/SaveFolder.h"
#include "app/headless/ScriptedInput.h"
#include "app/headless/StateDump.h"
#include "game/GameRegistration.h"
#include "platform/device/FileAnalytics.h"
#include "platform/device/PrintingHaptics.h"
#include "platform/device/ScreenCapture.h"
#include "platform/engine/Engine.h"

namespace th {

namespace {

// Beyond this a run is a typo, and frame counts stay exact in a double.
constexpr double kMaxFrames = 1e12;

// No device to pulse.
class SilentHaptics final : public Haptics {
public:
    void Pulse(HapticPulse) override {}
};

// Nothing is rendered without a window, so a screenshot request is refused, and says so.
class HeadlessScreenCapture final : public ScreenCapture {
public:
    explicit HeadlessScreenCapture(DebugLog& log) : _log(log) {}
    bool Save(const std::string& relativePath) override {
        _log.Warn("screenshot " + relativePath + " not saved: nothing is rendered in a headless run");
        return false;
    }

private:
    DebugLog& _log;
};

// Dumps fall on the frames that first reach each multiple of the interval (at most one a frame).
class DumpSchedule {
public:
    DumpSchedule(double interval, float step) : _interval(interval), _step(step) {}
    bool IsDue(std::uint64_t frame) {
        // An interval within one step means every frame; counting its multiples one by one
        // would stall the run when it is tiny.
        if (_interval <= static_cast<double>(_step)) {
            return true;
        }
        if (frame < _nextFrame) {
            return false;
        }
        while (_nextFrame <= frame) {
            _nextFrame = FramesCovering(static_cast<double>(++_count) * _interval, _step);
        }
        return true;
    }

private:
    double _interval;
    float _step;
    std::uint64_t _count = 0;
    std::uint64_t _nextFrame = 0;
};

void EchoTo(DebugLog& log, std::ostream& err) {
    log.SetEcho([&err](std::string_view line) { err << line << '\n'; });
}

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void RequestStop(int signal) {
    gStopSignal = signal;
}

// A run without a frame limit (a bot, a server) ends with SIGINT or SIGTERM. The frame in
// progress finishes and the output is flushed, so no state line is lost mid-write.
class StopOnSignal {
public:
    StopOnSignal() {
        gStopSignal = 0;
        _previousInterrupt = std::signal(SIGINT, RequestStop);
        _previousTerminate = std::signal(SIGTERM, RequestStop);
    }
    ~StopOnSignal() {
        std::signal(SIGINT, _previousInterrupt);
        std::signal(SIGTERM, _previousTerminate);
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    int Signal() const { return gStopSignal; }

private:
    void (*_previousInterrupt)(int);
    void (*_previousTerminate)(int);
};

// Steps the loaded scene until the frame limit or a stop signal; returns the exit code.
int RunFrames(Engine& engine, const AppOptions& options, std::optional<ScriptedInput>& script,
              std::ostream& out, std::ostream& err) {
    std::optional<AutoplayBot> bot;
    if (options.autoplay) {
        bot.emplace(options.seed);
    }
    DumpSchedule dumps(options.dumpInterval, options.step);
    if (options.dumpState && dumps.IsDue(0)) {
        WriteStateLine(engine, out);
    }
    const std::optional<std::uint64_t> limit = FrameLimit(options);
    StopOnSignal stop;
    std::uint64_t frame = 1;
    for (; (!limit || frame <= *limit) && !stop.Signal(); ++frame) {
        if (script) {
            script->Apply(engine, frame);
        }
        if (bot) {
            bot->Play(engine);
        }
        engine.Step(options.step);
        if (options.dumpState && dumps.IsDue(frame)) {
            WriteStateLine(engine, out);
        }
    }
    out.flush();
    if (!stop.Signal()) {
        return 0;
    }
    err << "timberhold: stopped by signal " << stop.Signal() << " after " << frame - 1 << " frames\n";
    // Without a limit a signal is the way a run ends; with one, the run asked for is incomplete.
    return limit ? 128 + stop.Signal() : 0;
}

}  // namespace

bool CheckRunOptions(const AppOptions& options, std::string& error) {
    if (!(options.step > 0) || !std::isfinite(options.step)) {
        error = "the step must be a positive number of seconds";
    } else if (options.frames >= 0 && options.seconds >= 0) {
        error = "give either a number of frames or a number of seconds, not both";
    } else if (options.seconds >= 0 && !(options.seconds / options.step <= kMaxFrames)) {
        error = "the run is too long for the step";
    } else if (options.dumpState && (!(options.dumpInterval > 0) || !std::isfinite(options.dumpInterval))) {
        error = "the dump interval must be a positive number of seconds";
    } else if (options.width <= 0 || options.height <= 0) {
        error = "the screen size must be positive";
    } else {
        return true;
    }
    return false;
}

std::uint64_t FramesCovering(double seconds, float step) {
    double frames = seconds / static_cast<double>(step);
    return static_cast<std::uint64_t>(std::ceil(frames * (1 - 1e-6)));
}

std::optional<std::uint64_t> FrameLimit(const AppOptions& options) {
    if (options.frames >= 0) {
        return static_cast<std::uint64_t>(options.frames);
    }
    if (options.seconds >= 0) {
        return FramesCovering(options.seconds, options.step);
    }
    return std::nullopt;
}

int RunHeadless(const AppOptions& given, std::ostream& out, std::ostream& err) {
    AppOptions options = given;
    std::string error;
    if (!CheckRunOptions(options, error)) {
        err << "timberhold: " << error << '\n';
        return 2;
    }
    if (!ResolveAppPaths(options, error)) {
        err << "timberhold: " << error << '\n';
        return 1;
    }
    std::optional<ScriptedInput> script;
    if (!options.scriptPath.empty() && !(script = ScriptedInput::Load(options.scriptPath, error))) {
        err << "timberhold: " << error << '\n';
        return 1;
    }

    DebugLog deviceLog;
    EchoTo(deviceLog, err);
    const std::unique_ptr<PreferencesStore> prefs = OpenPreferences(options, deviceLog);
    PrintingHaptics printingHaptics(out);
    SilentHaptics silentHaptics;
    Haptics& haptics = options.hapticsLog ? static_cast<Haptics&>(printingHaptics) : silentHaptics;
    HeadlessScreenCapture capture(deviceLog);
    FileAnalytics analytics(options.dataDir, deviceLog, options.analyticsLog ? &out : nullptr);
    LocalAdNetwork ads(LoadHouseAdSetup(options, options.adsWatch, deviceLog), options.seed, deviceLog);

    Engine engine({prefs.get(), &haptics, &capture, &analytics, &ads}, options.seed);
    printingHaptics.Follow(engine.Time());
    EchoTo(engine.Log(), err);
    engine.Screen().width = static_cast<float>(options.width);
    engine.Screen().height = static_cast<float>(options.height);
    RegisterGame(engine, {options.promoHand});
    if (!engine.LoadScene(options.scenePath, error)) {
        err << "timberhold: " << error << '\n';
        return 1;
    }
    return RunFrames(engine, options, script, out, err);
}

}  // namespace th
