// The command line: reads the options, then runs the window or the headless runner.

#include <CLI/CLI.hpp>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <regex>
#include <string>

#include "app/AppOptions.h"
#include "app/headless/AppPaths.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/SaveFolder.h"
#ifdef TH_HAS_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

namespace {

// Returned for a command line that fails to parse or that CheckRunOptions refuses; Run returns 1
// for folders and files instead.
constexpr int kUsageError = 2;
// Upper bound for each side given to --size, itself still allowed.
constexpr int kLargestSide = 16384;

// A real number that is neither infinite nor NaN (which a plain numeric check lets through).
bool ReadFinite(const std::string& text, double& value) {
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "1.5s" leaves `end` on the "s" and is
    // refused. Empty text would leave `end` on the terminator and pass as 0, hence the separate
    // test. "1e999" overflows to infinity, which isfinite turns down.
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

// A whole number from 0 to `largest`. CLI11's own range check would report a bad count as
// "not in range 0 to 1.79e308", and a number past the type's end would not be refused at all.
CLI::Validator WholeUpTo(std::uint64_t largest) {
    // CLI11 takes an empty string from a validator as acceptance and anything else as the message
    // to show.
    return CLI::Validator(
        [largest](std::string& text) {
            std::uint64_t value = 0;
            // An unsigned from_chars reads digits only, so "-1" and "+5" fail at once. "12x" stops
            // short of the end of the text, and a number past 64 bits sets `problem` rather than
            // wrapping round.
            auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
            return problem == std::errc() && end == text.data() + text.size() && value <= largest
                       ? std::string()
                       : "must be a whole number from 0 to " + std::to_string(largest);
        },
        "WHOLE>=0");
}

const CLI::Validator kFiniteNonNegative(
    [](std::string& text) {
        double value = 0;
        return ReadFinite(text, value) && value >= 0 ? std::string() : "must be a number of at least 0";
    },
    "NUMBER>=0");

// The largest value of a range, as a message gives it.
std::string Largest(double value) {
    char text[32];
    // Six significant digits round both limits in use downwards: FLT_MAX prints as 3.40282e+38, so
    // the value a message names is itself accepted when typed back.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A number of seconds above 0 that is still above 0 and finite once it is the type it is kept in:
// 1e-46 is above 0 as a double, not as a float.
template <class Kept>
CLI::Validator PositiveUpTo(const char* name) {
    constexpr double kLargest = std::numeric_limits<Kept>::max();
    return CLI::Validator(
        [](std::string& text) {
            double value = 0;
            // The range test must come before the cast, because converting a double beyond the
            // range of float is undefined: 1e39 is stopped here before it is converted. The cast
            // then catches values so small that they round to 0.
            return ReadFinite(text, value) && value <= kLargest && static_cast<Kept>(value) > 0
                       ? std::string()
                       : "must be a number above 0, at most " + Largest(kLargest);
        },
        name);
}

const CLI::Validator kRate(
    [](std::string& text) {
        double value = 0;
        return ReadFinite(text, value) && value >= 0 && value <= 1 ? std::string()
                                                                   : "must be a number from 0 to 1";
    },
    "RATE");

// Kept as a float, as the network's times are.
const CLI::Validator kFloatSeconds(
    [](std::string& text) {
        double value = 0;
        // Unlike PositiveUpTo, this accepts 0, so there is no need to test for values that round
        // down to it; the upper bound keeps the conversion to float in range.
        return ReadFinite(text, value) && value >= 0 && value <= FLT_MAX
                   ? std::string()
                   : "must be a number from 0 to " + Largest(FLT_MAX);
    },
    "SECONDS");

// An empty name would otherwise read as no name at all: the default, silently.
CLI::Validator NotEmpty(const char* what) {
    // Only the pointer is captured, so `what` has to outlive the validator; the callers pass
    // string literals. It doubles as the type name in the help text.
    return CLI::Validator(
        [what](std::string& text) {
            return text.empty() ? std::string("must name a ") + what : std::string();
        },
        what);
}

// "540x960" into a width and a height.
bool ParseSize(const std::string& text, th::AppOptions& options) {
    std::smatch match;
    // The whole text has to match, so signs, spaces and a capital X are refused. Five digits at
    // most keep stoi from overflowing: "99999x1" matches here and falls to the range check below.
    if (!std::regex_match(text, match, std::regex(R"((\d{1,5})x(\d{1,5}))"))) {
        return false;
    }
    int width = std::stoi(match[1]);
    int height = std::stoi(match[2]);
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        return false;
    }
    // Written only once both sides have passed, so a refused size leaves the options as they were.
    options.width = width;
    options.height = height;
    return true;
}

// The house ad network's fault injection: its settings file's rates and latency, and who answers
// a full-screen ad when there is no player to.
void DescribeAdOptions(CLI::App& app, th::AppOptions& options, CLI::Option* headless) {
    // The callback runs only when the option is given. Without it the field keeps its initial
    // value, which is how the settings file's own rate stays in force.
    app.add_option_function<float>(
           "--ads-fill", [&options](const float& rate) { options.adsFill = rate; },
           "Share of ad loads that get an ad, 0 to 1 (default: the ad network's settings file)")
        ->check(kRate);
    app.add_option_function<float>(
           "--ads-display-fail", [&options](const float& rate) { options.adsDisplayFail = rate; },
           "Share of ad shows that fail to display, 0 to 1 (default: the ad network's settings file)")
        ->check(kRate);
    app.add_option_function<float>(
           "--ads-latency", [&options](const float& seconds) { options.adsLatency = seconds; },
           "Seconds of run time before the ad network answers (default: its settings file)")
        ->check(kFloatSeconds);
    app.add_option_function<std::string>(
           "--ads-watch",
           [&options](const std::string& name) {
               std::optional<th::AdWatch> watch = th::AdWatchNamed(name);
               if (!watch) {
                   // Thrown while the command line is being parsed; ValidationError is a
                   // ParseError, so main reports it as a usage error with exit code 2.
                   throw CLI::ValidationError("--ads-watch",
                                              "expected watch, cancel, click, fail-display or never");
               }
               options.adsWatch = *watch;
           },
           "Headless only: how every full-screen ad is answered, watch (default), cancel, click, "
           "fail-display or never")
        ->needs(headless);
}

// Binds the options to fields of `options`, which must therefore outlive the parse. An option that
// needs or excludes another takes a pointer to it, so --headless and --dump-state are added before
// those tied to them.
void DescribeOptions(CLI::App& app, th::AppOptions& options) {
    app.set_version_flag("--version", std::string("timberhold ") + TH_VERSION);
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window on a fixed step");
    app.add_option("--scene", options.scenePath, "Scene file to play (default: the shipped scene)")
        ->check(NotEmpty("file"));
    CLI::Option* frames =
        app.add_option("--frames", options.frames, "Stop after N frames (default: run until stopped)")
            ->check(WholeUpTo(th::kMaxRunFrames));
    CLI::Option* seconds = app.add_option("--seconds", options.seconds,
                                          "Stop after T seconds of simulated time (frames times the step)")
                               ->check(kFiniteNonNegative);
    // CLI11 records an exclusion on both options, so this one call refuses the pair in either
    // order.
    frames->excludes(seconds);
    // The limit is the type's own maximum, so 18446744073709551615 is still a seed and one more is
    // refused.
    app.add_option("--seed", options.seed, "Seed of the game's random numbers")
        ->check(WholeUpTo(std::numeric_limits<std::uint64_t>::max()));
    app.add_option(
           "--data-dir", options.dataDir,
           "Folder for saved progress (default: $XDG_DATA_HOME/timberhold or ~/.local/share/timberhold)")
        ->check(NotEmpty("folder"));
    app.add_flag("--no-save", options.noSave,
                 "Play without reading or writing the save folder (for a second instance, say)");
    app.add_option("--step", options.step, "Frame time of a headless run in seconds (default 1/60)")
        ->check(PositiveUpTo<float>("SECONDS>0"));
    app.add_option("--script", options.scriptPath, "JSON file of input events at given frames")
        ->check(NotEmpty("file"));
    CLI::Option* dump =
        app.add_flag("--dump-state", options.dumpState, "Print one JSON line of game state per interval");
    // Checked as a double where --step is checked as a float, so a very small interval such as
    // 1e-46 is valid here and not there.
    app.add_option("--dump-interval", options.dumpInterval, "Seconds between state lines (default 1)")
        ->check(PositiveUpTo<double>("SECONDS>0"))
        ->needs(dump);
    app.add_flag("--autoplay", options.autoplay, "Let a bot play");
    app.add_option("--screenshot", options.screenshotPath,
                   "Window only: save the last rendered frame as PNG on exit")
        ->excludes(headless);
    app.add_flag("--fullscreen", options.fullscreen, "Window only: open the window full screen")
        ->excludes(headless);
    app.add_option_function<std::string>(
        "--size",
        [&options](const std::string& text) {
            if (!ParseSize(text, options)) {
                throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, for example 540x960");
            }
        },
        "Window size, or the screen the interface is laid out for when headless, as WIDTHxHEIGHT "
        "(default 540x960)");
    app.add_flag("--haptics-log", options.hapticsLog, "Print every haptic pulse as a JSON line");
    app.add_flag("--analytics-log", options.analyticsLog, "Print every analytics event as a JSON line");
    app.add_flag("--sound-log", options.soundLog,
                 "Print every sound effect started and every change of music as a JSON line");
    app.add_flag("--promo-hand", options.promoHand,
                 "Show a hand over the game that follows every touch, for recording footage");
    app.add_flag("--debug-keys", options.debugKeys,
                 "Keys for trying things out: N deletes all saved progress, M adds 1000 gold, Space "
                 "costs the hero a hit point");
    DescribeAdOptions(app, options, headless);
}

int UsageError(const CLI::App& app, const std::string& problem) {
    // Goes to the error stream, help included, so that standard output carries nothing but what a
    // run prints.
    std::cerr << "timberhold: " << problem << "\n\n" << app.help();
    return kUsageError;
}

// Where there is no window, the game still runs: headless, with the bot at the controls.
int RunWithoutWindow(th::AppOptions options) {
    // Refused before the run starts: a run that may have no end would otherwise go by without ever
    // producing the file asked for. `options` is a copy, so the changes below stay in this
    // function.
    if (!options.screenshotPath.empty()) {
        std::cerr << "timberhold: cannot save " << options.screenshotPath
                  << ": nothing is rendered without a window\n";
        return 1;
    }
    options.headless = true;
    options.autoplay = true;
    return th::RunHeadless(options, std::cout, std::cerr);
}

int Run(th::AppOptions options) {
    std::string error;
    th::SaveFolderLock lock;  // held until the run ends
    // Paths are resolved before the lock reads dataDir, and evaluation stops at the first failure,
    // so `error` describes that one. With --no-save no lock is taken, which lets a second instance
    // run beside the first.
    if (!th::ResolveAppPaths(options, error) || (!options.noSave && !lock.Take(options.dataDir, error))) {
        std::cerr << "timberhold: " << error << '\n';
        return 1;
    }
    if (options.headless) {
        return th::RunHeadless(options, std::cout, std::cerr);
    }
#ifdef TH_HAS_DESKTOP
    int exitCode = 0;
    // Any result but Ran falls through to the headless run, with the save folder still locked by
    // this function; exitCode is used only after Ran.
    if (th::RunDesktop(options, exitCode) == th::DesktopStart::Ran) {
        return exitCode;
    }
    std::cerr << "timberhold: no display to open a window on; running headless with autoplay\n";
#else
    std::cerr << "timberhold: built without the window front end; running headless with autoplay\n";
#endif
    return RunWithoutWindow(options);
}

}  // namespace

// Parsing checks each option by itself, CheckRunOptions then checks them together, and only after
// both does Run touch the save folder. Bad options thus end with code 2 before any lock is taken.
int main(int argc, char** argv) {
    th::AppOptions options;
    CLI::App app("Timberhold: defend the base, chop the forest.", "timberhold");
    DescribeOptions(app, options);
    try {
        // Help and version requests also arrive as exceptions, and CLI11 derives both from
        // ParseError. Their handlers have to stay ahead of the general one, or --help would end as
        // a usage error with code 2 instead of 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        return UsageError(app, e.what());
    }
    if (std::string problem; !th::CheckRunOptions(options, problem)) {
        return UsageError(app, problem);
    }
    return Run(options);
}
