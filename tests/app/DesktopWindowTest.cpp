// The real program in a real window: the showcase scene, the pointer dragged right through
// the scripted input, a screenshot of the window and the state lines read back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/VirtualDisplay.h"

namespace th {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef TH_HAS_DESKTOP
        GTEST_SKIP() << "built without the window front end (TH_DESKTOP=OFF)";
#endif
        const VirtualDisplay& display = VirtualDisplay::Get();
        if (!display.IsAvailable()) {
            GTEST_SKIP() << "no display for a window: " << display.WhyMissing();
        }
        std::string pattern = (fs::temp_directory_path() / "th-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        if (!_folder.empty()) {
            fs::remove_all(_folder);
        }
    }

    GameRun RunGame(const std::string& arguments) {
        return RunGameWith("DISPLAY=" + VirtualDisplay::Get().Name(), arguments);
    }
    // `environment` is put before the command: "NAME=value ..." or "env -u NAME".
    GameRun RunGameWith(const std::string& environment, const std::string& arguments) {
        return RunShell(GameCommand(environment, arguments));
    }
    // Runs the game until its first state lines are written, then sends it SIGTERM. A game that
    // never writes or ignores the signal is killed after two minutes.
    GameRun RunGameUntilSigterm(const std::string& arguments) {
        std::string game =
            GameCommand("DISPLAY=" + VirtualDisplay::Get().Name() + " timeout -s KILL 120 env", arguments);
        return RunShell("{ " + game +
                        " & game=$!; for i in $(seq 600); do [ -s out.txt ] && break; sleep 0.1; done; "
                        "kill -TERM $game; wait $game; }");
    }

    std::string GameCommand(const std::string& environment, const std::string& arguments) const {
        // In the sanitizer build the game runs with its memory errors checked but not its leaks:
        // SDL unloads the GL driver before the leak check, so the driver's and libdbus's blocks
        // that live until exit show up with no module to name, and no suppression can match them.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        std::string asan = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
        return environment + " ASAN_OPTIONS='" + asan + "' '" + TH_BINARY + "' " + arguments +
               " --data-dir '" + (_folder / "data").string() + "' > out.txt 2> err.txt";
    }

    GameRun RunShell(const std::string& command) {
        GameRun run;
        int status = std::system(("cd '" + _folder.string() + "' && " + command).c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(_folder / "out.txt");
        run.err = ReadAll(_folder / "err.txt");
        return run;
    }

    fs::path WriteScript(const std::string& json) {
        fs::path path = _folder / "script.json";
        std::ofstream(path) << json;
        return path;
    }

    fs::path _folder;
};

// The hero's x in every state line, in order.
std::vector<double> HeroXs(const std::string& stateLines) {
    std::vector<double> xs;
    std::stringstream lines(stateLines);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json state = nlohmann::json::parse(line, nullptr, false);
        if (state.is_discarded() || !state.contains("objects")) {
            continue;
        }
        for (const auto& object : state["objects"]) {
            if (object["name"] == "Hero") {
                xs.push_back(object["position"][0].get<double>());
            }
        }
    }
    return xs;
}

TEST_F(DesktopWindowTest, DraggingRightWalksTheHeroRightAndTheScreenshotShowsTheScene) {
    fs::path script = WriteScript(
        R"({"events": [{"frame": 1, "type": "drag", "from": [270, 700], "to": [420, 700], "frames": 120}]})");
    std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";

    GameRun run = RunGame("--scene '" + scene + "' --script '" + script.string() +
                          "' --frames 150 --dump-state --dump-interval 0.1 --screenshot shots/window.png");

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("running headless"), std::string::npos) << run.err;

    std::vector<double> xs = HeroXs(run.out);
    ASSERT_GE(xs.size(), 2u) << run.out;
    EXPECT_GT(xs.back(), xs.front() + 2.0) << "the hero did not walk right: " << run.out;

    int width = 0, height = 0, channels = 0;
    fs::path shot = _folder / "shots" / "window.png";
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot;
    std::set<int> colours;
    for (int i = 0; i < width * height; ++i) {
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    }
    stbi_image_free(pixels);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // Lit faces, fog, sky, outlines and smoothed edges: a blank or flat frame has a handful.
    EXPECT_GT(colours.size(), 2000u);
}

// Space costs the hero a hit point only in a window that asks for the debug keys.
TEST_F(DesktopWindowTest, TheDebugKeysActOnlyWithTheirFlag) {
    fs::path script = WriteScript(R"({"events": [{"frame": 3, "type": "key", "key": "Space"}]})");
    const std::string scene = std::string(TH_SOURCE_DIR) + "/tests/e2e/fixtures/flow.scene.json";
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        GameRun run =
            RunGame("--scene '" + scene + "' --script '" + script.string() +
                    "' --frames 10 --dump-state --dump-interval 0.001" + (asked ? " --debug-keys" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::stringstream lines(run.out);
        nlohmann::json last;
        for (std::string line; std::getline(lines, line);) {
            last = nlohmann::json::parse(line);
        }
        EXPECT_GT(last["frame"], 3);
        EXPECT_EQ(last["game"]["characters"][0]["hp"], asked ? 2 : 3) << run.out;
    }
}

// The test display is 1280x1024: a window taller than that is shrunk to fit, keeping its shape.
TEST_F(DesktopWindowTest, TheWindowOptionsSetTheSizeOfTheRenderedFrame) {
    struct Case {
        const char* options;
        int width;
        int height;
        bool fitsTheScreen;  // holds only on the test's own server, whose screen is known
    };
    const Case cases[] = {{"--size 360x640", 360, 640, false},
                          {"--size 600x2000", 307, 1024, true},
                          {"--fullscreen", 1280, 1024, true}};
    std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";
    for (const Case& c : cases) {
        if (c.fitsTheScreen && !VirtualDisplay::Get().IsPrivateServer()) {
            continue;
        }
        GameRun run = RunGame("--scene '" + scene + "' --frames 3 --screenshot frame.png " + c.options);
        ASSERT_EQ(run.exitCode, 0) << c.options << ": " << run.err;
        int width = 0, height = 0, channels = 0;
        ASSERT_EQ(stbi_info((_folder / "frame.png").c_str(), &width, &height, &channels), 1) << c.options;
        EXPECT_EQ(width, c.width) << c.options;
        EXPECT_EQ(height, c.height) << c.options;
    }
}

TEST_F(DesktopWindowTest, ASceneThatCannotBeLoadedIsRefusedWithItsNameAndExitCodeOne) {
    std::ofstream(_folder / "broken.scene.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";

    GameRun run = RunGame("--scene broken.scene.json --frames 5");

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("broken.scene.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nope"), std::string::npos) << run.err;
}

// What the services report while the window opens reaches the terminal, not only the log.
TEST_F(DesktopWindowTest, ADamagedSaveFoundAsTheWindowOpensIsReported) {
    fs::create_directories(_folder / "data");
    std::ofstream(_folder / "data" / "preferences.json") << "{ damaged";
    std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";

    GameRun run = RunGame("--scene '" + scene + "' --frames 3");

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("preferences: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("moved it aside"), std::string::npos) << run.err;
}

// A save linked into a folder that is not there: the window tells the player, across its top, as
// well as the terminal, once.
TEST_F(DesktopWindowTest, ASaveThatGoesElsewhereThisSessionIsToldOnScreen) {
    const std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";
    struct Shot {
        bool linkedToNothing;
        int stripPixels = 0;  // of the strip's backdrop, in the top rows
        int inkPixels = 0;    // of its text
    };
    Shot shots[] = {{false}, {true}};
    for (Shot& shot : shots) {
        SCOPED_TRACE(shot.linkedToNothing ? "linked to nothing" : "a plain save");
        fs::remove_all(_folder / "data");
        fs::create_directories(_folder / "data");
        if (shot.linkedToNothing) {
            fs::create_symlink(_folder / "unmounted" / "progress.json",
                               _folder / "data" / "preferences.json");
        }
        GameRun run = RunGame("--scene '" + scene + "' --frames 10 --screenshot shots/notice.png");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("preferences.json.local' instead") != std::string::npos, shot.linkedToNothing)
            << run.err;

        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels =
            stbi_load((_folder / "shots" / "notice.png").c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr);
        for (int i = 0; i < width * 20; ++i) {
            const int r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
            shot.stripPixels += r < 60 && g < 50 && b < 40 ? 1 : 0;
            shot.inkPixels += r > 200 && g > 160 && g < 230 && b < 160 ? 1 : 0;
        }
        stbi_image_free(pixels);
    }
    EXPECT_LT(shots[0].stripPixels, 540 * 20 / 10) << "the sky, not a strip, at the top of a plain run";
    EXPECT_GT(shots[1].stripPixels, 540 * 20 / 2);
    EXPECT_GT(shots[1].inkPixels, 50);
}

// Nothing of the display libraries' own comes before the notice: without a runtime folder a
// look for a Wayland compositor that is not announced would complain first.
TEST_F(DesktopWindowTest, WithoutADisplayItSaysSoAndPlaysHeadless) {
    std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";

    GameRun run = RunGameWith("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR",
                              "--scene '" + scene + "' --frames 30 --dump-state --dump-interval 0.5");

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, StartsWith("timberhold: no display"));
    EXPECT_NE(run.out.find("\"frame\":30"), std::string::npos) << run.out;
}

// The window keeps the headless runner's schedule: an interval within one frame is a line
// every frame, a huge one a single line, and neither holds the loop up.
TEST_F(DesktopWindowTest, DumpIntervalsFarFromTheFrameTimeNeitherStallNorSkipLines) {
    struct Case {
        const char* interval;
        long lines;
    };
    const Case cases[] = {{"1e-13", 21}, {"1e18", 1}};
    std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        GameRun run =
            RunGameWith("DISPLAY=" + VirtualDisplay::Get().Name() + " timeout -s KILL 120 env",
                        "--scene '" + scene + "' --frames 20 --dump-state --dump-interval " + c.interval);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines);
    }
}

// As headless: the frame in progress finishes, the lines are whole, and a run cut short of its
// frame limit exits with 128 + the signal.
TEST_F(DesktopWindowTest, SigtermEndsAWindowRunCleanlyShortOfItsFrameLimit) {
    std::string scene = std::string(TH_SOURCE_DIR) + "/assets/scenes/showcase.scene.json";

    GameRun run =
        RunGameUntilSigterm("--scene '" + scene + "' --frames 100000000 --dump-state --dump-interval 1e-13");

    EXPECT_EQ(run.exitCode, 128 + 15) << run.err;
    EXPECT_THAT(run.err, HasSubstr("timberhold: stopped by signal 15 after "));
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    std::string last = run.out.substr(run.out.find_last_of('\n', run.out.size() - 2) + 1);
    EXPECT_FALSE(nlohmann::json::parse(last, nullptr, false).is_discarded()) << last;
}

}  // namespace
}  // namespace th
