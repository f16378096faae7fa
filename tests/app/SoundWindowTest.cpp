// The real program in a real window with the bot at the controls, heard through OpenAL: on
// OpenAL Soft's device that plays into nothing, on a machine with no audio device at all, which
// is silence, said once, and the same game, and on one whose device comes while it plays.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/VirtualDisplay.h"

namespace th {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kNoDevice = "sound: no audio device";

// The names in a summary, down to the nested ones, without their values.
std::set<std::string> Fields(const Json& summary, const std::string& prefix = "") {
    std::set<std::string> fields;
    for (const auto& [key, value] : summary.items()) {
        fields.insert(prefix + key);
        if (value.is_object()) {
            fields.merge(Fields(value, prefix + key + "."));
        }
    }
    return fields;
}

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

    // Five seconds of the bot playing the level with OpenAL's drivers as given: in the window,
    // or headless with `--headless` among the flags; `environment` is more of the game's, and
    // `meanwhile` a shell command run beside it in the folder (for a minute at most).
    SoundRun RunWithDrivers(const std::string& drivers, const std::string& flags = "",
                            const std::string& environment = "", const std::string& meanwhile = "") {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string beside = meanwhile.empty() ? "" : "(timeout 60 sh -c \"" + meanwhile + "\" &) ; ";
        const std::string command = "cd '" + _folder.string() + "' && " + beside +
                                    "DISPLAY=" + VirtualDisplay::Get().Name() + " ALSOFT_DRIVERS=" + drivers +
                                    " " + environment + " ASAN_OPTIONS='" + (sanitizer ? sanitizer : "") +
                                    ":detect_leaks=0' timeout -s KILL 120 '" + TH_BINARY + "' " + flags +
                                    " --autoplay --seconds 5 --no-save --sound-log > out.txt 2> err.txt";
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
    for (std::size_t at = silent.err.find(kNoDevice); at != std::string::npos;
         at = silent.err.find(kNoDevice, at + 1)) {
        ++notes;
    }
    EXPECT_EQ(notes, 1u) << "said once: " << silent.err;

    // The window's runs go by the wall clock, so their figures differ from the headless run's,
    // but the summary is the one the bot always gives.
    const SoundRun headless = RunWithDrivers("null", "--headless");
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_TRUE(headless.summary.is_object()) << headless.err;
    for (const SoundRun* run : {&heard, &silent}) {
        ASSERT_TRUE(run->summary.is_object()) << "the bot played to the end";
        EXPECT_EQ(Fields(run->summary), Fields(headless.summary));
        EXPECT_GT(run->soundLines, 2) << "what would be heard is logged either way";
    }
}

// A machine whose sound comes while the game plays: OpenAL Soft's driver that writes into a
// file cannot open its file at first, as on a machine without a device; then a sound server
// shows up (its socket appears), and the file's folder with it. The game opens the device once
// it sees the server, and what it plays reaches the file.
TEST_F(SoundWindowTest, AGameStartedWithoutADeviceIsHeardOnceOneAppears) {
    const fs::path heard = _folder / "speaker" / "heard.wav";
    std::ofstream(_folder / "alsoft.conf") << "[wave]\nfile=" << heard.string() << "\n";
    fs::create_directories(_folder / "run");
    const SoundRun run = RunWithDrivers(
        "wave", "",
        "ALSOFT_CONF='" + (_folder / "alsoft.conf").string() + "' XDG_RUNTIME_DIR='" +
            (_folder / "run").string() + "'",
        "until grep -q 'no audio device' err.txt; do sleep 0.1; done; mkdir -p speaker run/pulse; "
        "touch run/pulse/native");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(kNoDevice), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("sound: an audio device appeared; sound is on"), std::string::npos) << run.err;

    std::ifstream wave(heard, std::ios::binary);
    ASSERT_TRUE(wave) << "the device was opened: " << run.err;
    const std::string bytes((std::istreambuf_iterator<char>(wave)), {});
    constexpr std::size_t kHeader = 44;
    ASSERT_GT(bytes.size(), kHeader);
    EXPECT_TRUE(std::any_of(bytes.begin() + kHeader, bytes.end(), [](char b) { return b != 0; }))
        << "the music was heard";
}

}  // namespace
}  // namespace th
