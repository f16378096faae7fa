/*
 * Runs the built program as a child process, once or more per test, and judges it only by what a
 * shell user would see: the exit code, standard output and standard error. The fixture gives each
 * test a folder with a small scene in it; a test adds the files it needs, starts the program there
 * through the shell and gets the captured results back when the program has ended. Most tests are
 * tables of command lines that share one check, with a trace naming the row that failed. The
 * expected codes are 0 for a run that ends well, 1 for a scene or script that cannot be used and 2
 * for a bad command line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace th {

namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// The hero stays; the spark removes itself after a quarter of a second of game time.
constexpr const char* kScene = R"({ "objects": [
    { "id": "hero", "name": "Hero", "position": [1, 0, 2] },
    { "id": "spark", "name": "Spark", "components": [ { "type": "DestroyInTime", "lifeTime": 0.25 } ] } ] })";

struct Outcome {
    // Stays outside the 0 to 255 a process can exit with, so -1 means that the command did not end
    // by exiting.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real binary in a folder of its own that holds scene.json.
class CommandLineTest : public ::testing::Test {
protected:
    // The folder's name is ready by now, because member initialisers run before this body.
    CommandLineTest() {
        fs::create_directories(_folder);
        Write("scene.json", kScene);
    }
    ~CommandLineTest() override { fs::remove_all(_folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program is started.
    void Write(const std::string& name, const std::string& text) { std::ofstream(_folder / name) << text; }

    // `args` are passed through the shell, from inside the folder; `wrapper` runs the binary.
    Outcome Timberhold(const std::string& args, const std::string& wrapper = "") {
        // The wrapper stands directly before the binary, so it can be a command that runs it
        // ("timeout ...") or the left side of a pipe ("cat scene.json |"). In a pipe the shell
        // returns the status of the last command, which is the program's own, and the redirections
        // apply to the program too. Because the shell parses `args`, a row can pass an empty
        // argument by writing ''.
        std::string command = "cd '" + _folder.string() + "' && " + wrapper + " '" TH_BINARY "' " + args +
                              " >out.txt 2>err.txt";
        // The call returns a wait status, not an exit code, hence the macros below. It blocks
        // until the shell is done, so both output files are complete when they are read, and each
        // run overwrites those of the run before.
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("out.txt"), Read("err.txt")};
    }

    const fs::path& Folder() const { return _folder; }

private:
    // A file that is missing reads as empty text, the same as one with nothing in it.
    std::string Read(const std::string& name) {
        std::ostringstream text;
        text << std::ifstream(_folder / name).rdbuf();
        return text.str();
    }

    // The process id keeps test processes running side by side apart, and the test's name does so
    // for tests within one process.
    fs::path _folder =
        fs::temp_directory_path() / ("command-line-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Gives the last line without its newline: "a\nb\n" is trimmed to "a\nb" and yields "b". Where
// nothing is found, npos + 1 wraps to 0, so text without an inner newline is returned whole and
// empty text stays empty.
std::string LastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// Ends in a space because the tests append their own options directly to it.
constexpr const char* kHeadless = "--headless --scene scene.json --data-dir data --dump-state ";

struct LimitCase {
    const char* args;
    // Counts the line for frame 0, written before the first step.
    std::size_t stateLines;
    const char* lastState;  // how the state line after the last frame begins
};

TEST_F(CommandLineTest, RunsTheSceneForTheFramesOrSecondsAskedOnAFixedStep) {
    // The default step is a sixtieth of a second: 30 frames make 0.5 s, which gives lines at 0 and
    // 0.5, and one second gives 60 frames. With a step of 0.1 the same second is 10 frames. An
    // interval far below the step gives one line per frame and no more, so 20 frames make 21
    // lines. Every row plays past 0.25 s, so the spark must be gone from the last line.
    const LimitCase cases[] = {
        {"--frames 30 --dump-interval 0.5", 2, R"({"frame":30,"time":0.5,"gameTime":0.5,)"},
        {"--seconds 1 --dump-interval 0.5", 3, R"({"frame":60,"time":1.0,"gameTime":1.0,)"},
        {"--seconds 1 --step 0.1 --dump-interval 0.5", 3, R"({"frame":10,"time":1.0,"gameTime":1.0,)"},
        {"--frames 20 --dump-interval 1e-30", 21, R"({"frame":20,"time":0.333,"gameTime":0.333,)"},
        {"--frames 20 --dump-interval 1e-13", 21, R"({"frame":20,"time":0.333,"gameTime":0.333,)"},
    };
    for (const LimitCase& row : cases) {
        SCOPED_TRACE(row.args);
        Outcome run = Timberhold(kHeadless + std::string(row.args));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), row.stateLines);
        EXPECT_THAT(run.out, StartsWith(R"({"frame":0,"time":0.0,"gameTime":0.0,"objects":[{"name":"Hero")"));
        EXPECT_THAT(run.out, HasSubstr("Spark"));
        EXPECT_THAT(LastLine(run.out),
                    AllOf(StartsWith(row.lastState), HasSubstr("Hero"), Not(HasSubstr("Spark"))));
    }
    // The fixture never makes this folder, so the run must have created it from --data-dir.
    EXPECT_TRUE(fs::is_directory(Folder() / "data"));
}

// The promotional hand is switched off in a scene until a run asks for it.
TEST_F(CommandLineTest, PromoHandSwitchesTheHandOn) {
    Write("hand.json", R"({"objects": [{"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hand", "active": false, "components": [{"type": "Image", "placement": "screenPixels"},
                                                         {"type": "MarketingHand"}]}]}]})");
    // The interval is shorter than one step of a sixtieth of a second, so frame 1 gets a line of
    // its own and the last line shows the state after it.
    const std::string run =
        "--headless --scene hand.json --data-dir data --dump-state --dump-interval 0.01 --frames 1";
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        Outcome outcome = Timberhold(run + (asked ? " --promo-hand" : ""));
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        // Name and position are matched as one string, so a hand listed at another place does not
        // count as shown.
        const bool shown =
            LastLine(outcome.out).find(R"("name":"Hand","position":[740.0,-100.0,0.0])") != std::string::npos;
        EXPECT_EQ(shown, asked) << outcome.out;
    }
}

TEST_F(CommandLineTest, TheAdNetworksFaultsAreSetOnTheCommandLineOfAHeadlessRun) {
    Outcome run =
        Timberhold(std::string(kHeadless) +
                   "--frames 3 --ads-fill 0 --ads-display-fail 1 --ads-latency 0 --ads-watch never");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // An exact comparison: even a warning that leaves the exit code at 0 fails the test.
    EXPECT_EQ(run.err, "") << "the shipped ad deployment is valid";
}

// Intervals and steps whose ratio no frame counter holds: the run does what it was asked and
// ends (a hang shows as the guard's kill, and no lines).
TEST_F(CommandLineTest, DumpIntervalsFarBeyondTheStepWriteTheFirstLineAndFinish) {
    // With the default step, 1e18 seconds are 6e19 frames, more than the 1.8e19 a 64-bit counter
    // can hold; the last row's ratio is 3e58.
    const char* cases[] = {
        "--frames 3 --dump-interval 1e18",
        "--frames 3 --step 1e-20",
        "--frames 3 --step 1e-20 --dump-interval 3e38",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        Outcome run = Timberhold(kHeadless + std::string(args), "timeout -s KILL 60");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
        EXPECT_THAT(run.out, StartsWith(R"({"frame":0,)"));
    }
}

// A pipe can hold the game up for ever (a named pipe nobody writes to): a scene or a script is
// read only from a file, and one from a pipe is refused before anything is played.
TEST_F(CommandLineTest, ASceneOrScriptFromAPipeIsRefused) {
    // The script is valid in itself, since 1 is the first frame a script may name, so the pipe is
    // the only reason left to refuse it.
    Write("script.json", R"({ "events": [ { "frame": 1, "type": "key", "key": "Space" } ] })");
    struct Piped {
        const char* args;
        const char* pipe;
    };
    const Piped cases[] = {
        {"--scene /dev/stdin", "cat scene.json |"},
        {"--scene scene.json --script /dev/stdin", "cat script.json |"},
    };
    for (const auto& [args, pipe] : cases) {
        SCOPED_TRACE(args);
        Outcome run =
            Timberhold("--headless --frames 2 --data-dir data --dump-state " + std::string(args), pipe);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err, "timberhold: /dev/stdin: /: cannot read the file (it is a named pipe)\n");
        // State lines were asked for, so empty output shows that not even frame 0 was reached.
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineTest, HelpAndVersionExitCleanly) {
    Outcome help = Timberhold("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, AllOf(HasSubstr("Usage: timberhold"), HasSubstr("--headless"),
                                HasSubstr("--frames"), HasSubstr("--debug-keys")));
    // Help and version are answers to a request, so they go to standard output with code 0; the
    // usage text after a mistake goes to standard error with code 2.
    Outcome version = Timberhold("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, StartsWith("timberhold "));
}

struct BadCommandLine {
    const char* args;
    const char* problem;
};

TEST_F(CommandLineTest, ABadCommandLineShowsTheProblemAndTheUsage) {
    // Many rows sit just past a limit: 1000000000001 is one frame too many, 18446744073709551616
    // is 2^64 and so one above the largest seed, and 1e39 is more than a float can hold. Others
    // pair options that exclude each other or leave out one that is required. Changing a limit or
    // the wording of a message means changing its row here.
    const BadCommandLine cases[] = {
        {"--headless --frames 3 --bogus", "--bogus"},
        {"--headless --frames three", "--frames: must be a whole number"},
        {"--headless --frames -3", "--frames: must be a whole number"},
        {"--headless --seconds nan", "--seconds: must be a number"},
        {"--headless --step 0", "--step: must be a number above 0, at most 3.40282e+38"},
        {"--headless --step 1e39", "--step: must be a number above 0, at most 3.40282e+38"},
        {"--headless --dump-state --dump-interval 0",
         "--dump-interval: must be a number above 0, at most 1.79769e+308"},
        {"--headless --data-dir ''", "--data-dir: must name a folder"},
        {"--headless --scene ''", "--scene: must name a file"},
        {"--headless --script ''", "--script: must name a file"},
        {"--headless --frames 3 --seconds 1", "--frames excludes --seconds"},
        {"--headless --seconds 1e300", "the run is too long for the step (more than 1000000000000 frames)"},
        {"--headless --frames 1000000000001", "--frames: must be a whole number from 0 to 1000000000000"},
        {"--headless --frames 18446744073709551616",
         "--frames: must be a whole number from 0 to 1000000000000"},
        {"--seed 18446744073709551616", "--seed: must be a whole number from 0 to 18446744073709551615"},
        {"--size 540", "expected WIDTHxHEIGHT"},
        {"--headless --screenshot shot.png", "--headless excludes --screenshot"},
        {"--dump-interval 2", "--dump-interval requires --dump-state"},
        {"--headless --ads-fill 1.5", "--ads-fill: must be a number from 0 to 1"},
        {"--headless --ads-display-fail often", "--ads-display-fail: must be a number from 0 to 1"},
        {"--headless --ads-latency -1", "--ads-latency: must be a number from 0 to 3.40282e+38"},
        {"--headless --ads-latency 1e39", "--ads-latency: must be a number from 0 to 3.40282e+38"},
        {"--headless --ads-watch sometimes",
         "--ads-watch: expected watch, cancel, click, fail-display or never"},
        {"--ads-watch cancel", "--ads-watch requires --headless"},
    };
    for (const BadCommandLine& row : cases) {
        SCOPED_TRACE(row.args);
        // Some of these would play for days if they were let through.
        Outcome run = Timberhold(row.args, "timeout -s KILL 60");
        EXPECT_EQ(run.exitCode, 2);
        // The problem is matched as a part of the text, because the usage follows it in the same
        // output.
        EXPECT_THAT(run.err, AllOf(StartsWith("timberhold: "), HasSubstr(row.problem),
                                   HasSubstr("Usage: timberhold")));
        EXPECT_EQ(run.out, "");
    }
    // An interval that no run reaches is no error: the one line before the first frame.
    Outcome huge = Timberhold(kHeadless + std::string("--frames 3 --dump-interval 1e308"));
    EXPECT_EQ(huge.exitCode, 0) << huge.err;
    EXPECT_EQ(std::count(huge.out.begin(), huge.out.end(), '\n'), 1);
}

struct BadInput {
    const char* what;
    const char* args;
    // The whole of standard error, final newline included; it is compared exactly.
    const char* message;
};

TEST_F(CommandLineTest, ASceneOrScriptThatCannotBeUsedIsReportedWithTheLoadersMessage) {
    Write("bad.scene.json", R"({ "objects": [ { "components": [ { "type": "Dragon" } ] } ] })");
    // Frame 0 is the state before the first step, and script events count from 1, so this event is
    // out of range.
    Write("bad-script.json", R"({ "events": [ { "frame": 0, "type": "key", "key": "Space" } ] })");
    fs::create_directories(Folder() / "scripts");
    const BadInput cases[] = {
        {"bad scene", "--scene bad.scene.json",
         "timberhold: bad.scene.json: /objects/0/components/0/type: unknown component type \"Dragon\"\n"},
        {"missing scene", "--scene missing.scene.json",
         "timberhold: missing.scene.json: /: cannot read the file (no such file)\n"},
        {"bad script", "--scene scene.json --script bad-script.json",
         "timberhold: bad-script.json: /events/0/frame: expected a whole number of frames from 1 to "
         "1000000000000\n"},
        {"missing script", "--scene scene.json --script missing.json",
         "timberhold: missing.json: /: cannot read the file (no such file)\n"},
        {"script folder", "--scene scene.json --script scripts",
         "timberhold: scripts: /: cannot read the file (it is a folder)\n"},
        {"endless scene", "--scene /dev/zero",
         "timberhold: /dev/zero: /: cannot read the file (it is a device)\n"},
        {"endless script", "--scene scene.json --script /dev/zero",
         "timberhold: /dev/zero: /: cannot read the file (it is a device)\n"},
    };
    for (const BadInput& row : cases) {
        SCOPED_TRACE(row.what);
        // The paths are relative and the shell has moved into the test's folder, so the messages
        // repeat them just as given, without the temporary path.
        Outcome run = Timberhold("--headless --frames 3 --data-dir data " + std::string(row.args));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, row.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineTest, ARunWithoutALimitEndsCleanlyOnSigterm) {
    // coreutils' timeout sends SIGTERM after a second and passes the runner's own exit code on.
    Outcome run = Timberhold("--headless --scene scene.json --data-dir data --dump-state --dump-interval 0.5",
                             "timeout --preserve-status -s TERM 1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr("stopped by signal 15"));
    // The closing braces show that the signal did not cut the last state line off in the middle.
    EXPECT_THAT(LastLine(run.out), AllOf(StartsWith(R"({"frame":)"), EndsWith("}}")));
}

}  // namespace

}  // namespace th
