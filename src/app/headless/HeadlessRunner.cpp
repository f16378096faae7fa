#include "app/headless/HeadlessRunner.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "app/headless/AdNetworkSetup.h"
#include "app/headless/AppPaths.h"
#include "app/headless/DumpSchedule.h"
#include "app/headless/SaveFolder.h"
#include "app/headless/ScriptedInput.h"
#include "app/headless/SoundSetup.h"
#include "app/headless/StateDump.h"
#include "app/headless/StopOnSignal.h"
#include "game/GameRegistration.h"
#include "platform/audio/SoundService.h"
#include "platform/device/FileAnalytics.h"
#include "platform/device/PrintingHaptics.h"
#include "platform/device/ScreenCapture.h"
#include "platform/engine/Engine.h"

namespace th {

namespace {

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

// The echo keeps a reference to the stream, so the stream must outlive the log's use of it.
void EchoTo(DebugLog& log, std::ostream& err) {
    log.SetEcho([&err](std::string_view line) { err << line << '\n'; });
}

// Steps the loaded scene until the frame limit or a stop signal; returns the exit code. The
// limit counts the run's frames; behind a full-screen ad the game holds still as in a window
// (the engine is not stepped, the bot does not play, and the ad's viewer answers after its
// length), so the game time played falls short of the run by the time spent watching. Scripts
// count the frames the engine steps, as in a window.
int RunFrames(Engine& engine, LocalAdNetwork& ads, const AppOptions& options,
              std::optional<ScriptedInput>& script, std::ostream& out, std::ostream& err) {
    std::optional<AutoplayBot> bot;
    if (options.autoplay) {
        bot.emplace();
    }
    StopOnSignal stop;
    DumpSchedule dumps(options.dumpInterval);
    if (options.dumpState && dumps.IsDue(0)) {
        WriteStateLine(engine, out);
    }
    const std::optional<std::uint64_t> limit = FrameLimit(options);
    std::uint64_t frame = 1;
    for (; (!limit || frame <= *limit) && !stop.Signal(); ++frame) {
        if (ads.ShowOnScreen()) {
            ads.Hold(options.step);
        } else {
            if (script) {
                script->Apply(engine, engine.Time().FrameCount() + 1);
            }
            if (bot) {
                bot->Play(engine);
            }
            engine.Step(options.step);
        }
        if (options.dumpState && dumps.IsDue(static_cast<double>(frame) * options.step)) {
            WriteStateLine(engine, out);
        }
    }
    if (bot) {
        bot->WriteSummary(engine, out);
    }
    out.flush();
    return stop.ExitCode(limit.has_value(), frame - 1, err);
}

}  // namespace

bool CheckRunOptions(const AppOptions& options, std::string& error) {
    // Written as "not greater than zero" so that NaN fails too. The step is checked first because
    // a later test divides by it.
    if (!(options.step > 0) || !std::isfinite(options.step)) {
        error = "the step must be a positive number of seconds";
    } else if (options.frames >= 0 && options.seconds >= 0) {
        // A negative count or duration means that it was not given.
        error = "give either a number of frames or a number of seconds, not both";
    } else if (options.seconds >= 0 &&
               !(options.seconds / options.step <= static_cast<double>(kMaxRunFrames))) {
        error = "the run is too long for the step (more than " + std::to_string(kMaxRunFrames) + " frames)";
    } else if (options.dumpState && (!(options.dumpInterval > 0) || !std::isfinite(options.dumpInterval))) {
        error = "the dump interval must be a positive number of seconds";
    } else if (options.width <= 0 || options.height <= 0) {
        error = "the screen size must be positive";
    } else {
        return true;
    }
    return false;
}

// Rounds up so the frames cover the whole time: 1 second at a step of 0.3 takes 4. The small
// reduction absorbs float error: 7 seconds at 0.7f comes to slightly more than 10 frames, and
// would otherwise be rounded up to 11.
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
    FileAnalytics analytics(AnalyticsFolder(options), deviceLog, options.analyticsLog ? &out : nullptr);
    LocalAdNetwork ads(LoadHouseAdSetup(options, options.adsWatch, deviceLog), options.seed, deviceLog);

    // The same sound service as the window's, with no device: what would be heard is logged.
    NullAudioBackend silence;
    SoundService sound(silence, options.soundLog ? &out : nullptr);
    LoadGameSounds(sound, options, deviceLog);

    Engine engine({prefs.get(), &haptics, &capture, &analytics, &ads, &sound}, options.seed);
    printingHaptics.Follow(engine.Time());
    EchoTo(engine.Log(), err);
    engine.Screen().width = static_cast<float>(options.width);
    engine.Screen().height = static_cast<float>(options.height);
    RegisterGame(engine, {.promoHand = options.promoHand, .debugKeys = options.debugKeys});
    if (!engine.LoadScene(options.scenePath, error)) {
        err << "timberhold: " << error << '\n';
        return 1;
    }
    return RunFrames(engine, ads, options, script, out, err);
}

}  // namespace th
