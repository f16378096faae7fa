// The real program in a real window with the bot at the controls, heard through OpenAL: on
// OpenAL Soft's device that plays into nothing, and on a machine with no audio device at all,
// which is silence, said once, and the same game.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/VirtualDisplay.h"

namespace th {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kNoDevice = "sound: no audio device";

struct SoundRun {
    int exitCode = -1;
    int soundLines = 0;
    Json summary;
    std::string err;
};

class SoundWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef TH_HAS_DESKTOP
        GTEST_SKIP() << "built without the window front end (TH_DESKTOP=OFF)";
#endif
        if (!VirtualDisplay::Get().IsAvailable()) {
            GTEST_SKIP() << "no display for a window: " << VirtualDisplay::Get().WhyMissing();
        }
        std::string pattern = (fs::temp_directory_path() / "th-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override {
        if (!_folder.empty()) {
            fs::remove_all(_folder);
        }
    }

    // Five seconds of the bot playing the level in the window, with OpenAL's drivers as given.
    SoundRun RunWithDrivers(const std::string& drivers) {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string command = "cd '" + _folder.string() + "' && DISPLAY=" + VirtualDisplay::Get().Name() +
                                    " ALSOFT_DRIVERS=" + drivers + " ASAN_OPTIONS='" +
                                    (sanitizer ? sanitizer : "") + ":detect_leaks=0' timeout -s KILL 120 '" +
                                    TH_BINARY + "' --autoplay --seconds 5 --no-save --sound-log > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        SoundRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream out(_folder / "out.txt");
        for (std::string line; std::getline(out, line);) {
            const Json json = Json::parse(line, nullptr, false);
            run.soundLines += json.contains("sound") || json.contains("music");
            if (json.contains("summary")) {
                run.summary = json["summary"];
            }
        }
        std::stringstream err;
        err << std::ifstream(_folder / "err.txt").rdbuf();
        run.err = err.str();
        return run;
    }

    fs::path _folder;
};

TEST_F(SoundWindowTest, TheGamePlaysTheSameWithADeviceThatHearsNothingAndWithNoDeviceAtAll) {
    const SoundRun heard = RunWithDrivers("null");
    ASSERT_EQ(heard.exitCode, 0) << heard.err;
    EXPECT_EQ(heard.err.find(kNoDevice), std::string::npos) << "a device opened: " << heard.err;

    const SoundRun silent = RunWithDrivers("no-such-driver");
    ASSERT_EQ(silent.exitCode, 0) << silent.err;
    std::size_t notes = 0;
    for (std::size_t at = silent.err.find(kNoDevice); at != std::string::npos; at = silent.err.find(kNoDevice, at + 1)) {
        ++notes;
    }
    EXPECT_EQ(notes, 1u) << "said once: " << silent.err;

    for (const SoundRun* run : {&heard, &silent}) {
        EXPECT_TRUE(run->summary.is_object()) << "the bot played to the end";
        EXPECT_GT(run->soundLines, 2) << "what would be heard is logged either way";
    }
}

}  // namespace
}  // namespace th
