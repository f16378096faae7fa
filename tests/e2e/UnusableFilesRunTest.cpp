// Every file the game reads, put in the way by something that is not a usable file, in runs of the
// real binary: the game refuses the file before its first frame with one message that names it,
// or plays on without it where that is the rule; it never hangs, never aborts, and the player's
// progress is still there afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/device/FilePreferencesStore.h"
#include "support/ChildProcess.h"

namespace th {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr auto kLongestRun = std::chrono::seconds(10);

enum class Thing { Fifo, LinkToDevZero, Folder, DanglingLink, LinkLoop, HugeFile };

struct ThingCase {
    Thing thing;
    const char* name;
    const char* says;  // what a message about the file says of it
};

const ThingCase kThings[] = {
    {Thing::Fifo, "a named pipe", "(it is a named pipe)"},
    {Thing::LinkToDevZero, "a link to /dev/zero", "(it is a device)"},
    {Thing::Folder, "a folder", "(it is a folder)"},
    {Thing::DanglingLink, "a link to nothing", "and nothing is there)"},
    {Thing::LinkLoop, "a loop of links", "(it is a loop of symbolic links)"},
    {Thing::HugeFile, "a 64 MiB file", "the file is too large (64 MiB, more than "},
};

// What becomes of a run when the file is unusable.
enum class Rule {
    Refused,  // exits with 1 before the first frame, the message its only output
    PlaysOn,  // plays on without it, saying so once
};

struct FileCase {
    const char* name;
    fs::path (*where)(const fs::path& root);
    Rule rule;
};

const FileCase kFiles[] = {
    {"the scene", [](const fs::path& root) { return root / "game" / "scene.json"; }, Rule::Refused},
    {"an imported template file", [](const fs::path& root) { return root / "game" / "templates.json"; },
     Rule::Refused},
    {"the script", [](const fs::path& root) { return root / "game" / "script.json"; }, Rule::Refused},
    {"the preferences", [](const fs::path& root) { return root / "data" / "preferences.json"; },
     Rule::PlaysOn},
    {"the preferences' backup", [](const fs::path& root) { return root / "data" / "preferences.json.bak"; },
     Rule::PlaysOn},
    {"the ad deployment", [](const fs::path& root) { return root / "assets" / "ads" / "deployment.json"; },
     Rule::PlaysOn},
    {"the ad network's settings",
     [](const fs::path& root) { return root / "assets" / "ads" / "house_network.json"; }, Rule::PlaysOn},
    {"the analytics log", [](const fs::path& root) { return root / "data" / "analytics.jsonl"; },
     Rule::PlaysOn},
    {"a sound", [](const fs::path& root) { return root / "assets" / "sounds" / "click.ogg"; }, Rule::PlaysOn},
};

// What a message says of the file, where the game words it differently from its file reader: the
// store moves any link at the backup's name aside unread, and saves beside a link to nothing.
// Nothing at all, where the game has no need to look at the file.
std::optional<std::string> Says(const FileCase& file, const ThingCase& thing) {
    const std::string name = file.name;
    if (name == "the preferences' backup") {
        switch (thing.thing) {
            case Thing::LinkToDevZero:
            case Thing::DanglingLink:
            case Thing::LinkLoop:
                return "it is a symbolic link, not a file";
            case Thing::HugeFile:
                return std::nullopt;  // the main file is good: the backup is not read
            case Thing::Fifo:
                return "it is a named pipe, not a file";
            case Thing::Folder:
                return "it is a folder, not a file";
        }
    }
    if (name == "the preferences" && thing.thing == Thing::DanglingLink) {
        return "which is not there; this session saves to";
    }
    if (name == "the analytics log" && thing.thing == Thing::HugeFile) {
        return std::nullopt;  // a long history is appended to, not read
    }
    return std::string(thing.says);
}

std::string ReadText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct Outcome {
    bool finished = false;  // within the longest run
    bool signalled = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A game of its own: the binary linked into a folder beside a copy of the assets it reads its ad
// settings and a sound from, a scene importing a template file, a script, and a data folder with progress.
class UnusableFilesRunTest : public ::testing::Test {
protected:
    UnusableFilesRunTest() {
        fs::remove_all(_root);
        fs::create_directories(_root / "bin");
        std::error_code linked;
        fs::create_hard_link(TH_BINARY, Binary(), linked);
        if (linked) {
            fs::copy_file(TH_BINARY, Binary());
        }
    }
    ~UnusableFilesRunTest() override { fs::remove_all(_root); }

    fs::path Binary() const { return _root / "bin" / "timberhold"; }

    void MakeGame() {
        for (const char* folder : {"game", "data", "assets/ads", "assets/scenes", "assets/sounds"}) {
            fs::remove_all(_root / folder);
            fs::create_directories(_root / folder);
        }
        for (const char* settings : {"deployment.json", "house_network.json"}) {
            fs::copy_file(fs::path(TH_SOURCE_DIR) / "assets" / "ads" / settings,
                          _root / "assets" / "ads" / settings);
        }
        fs::copy_file(fs::path(TH_SOURCE_DIR) / "assets" / "sounds" / "click.ogg",
                      _root / "assets" / "sounds" / "click.ogg");
        std::ofstream(_root / "game" / "scene.json")
            << R"({ "import": ["templates.json", ")" TH_SOURCE_DIR R"(/assets/templates/services.json"],
                    "objects": [ { "id": "progress", "template": "progress" },
                                 { "id": "stats", "template": "stat_module" } ] })";
        std::ofstream(_root / "game" / "templates.json")
            << R"({ "templates": { "progress": { "name": "Progress", "components": [ { "type": "GameVariables" } ] } } })";
        std::ofstream(_root / "game" / "script.json")
            << R"({ "events": [ { "frame": 2, "type": "key", "key": "Space" } ] })";
        std::ofstream(_root / "data" / "analytics.jsonl") << R"({"event":"progression","status":"start"})"
                                                             "\n";
        DebugLog log;
        FilePreferencesStore store(_root / "data", log);
        store.SetInt("Money", 40);
        store.SetInt("Level", 3);
        store.Save();
        store.Flush();
        store.Save();  // the first file becomes the backup
    }

    void PutInPlace(Thing thing, const fs::path& file) {
        fs::remove_all(file);
        switch (thing) {
            case Thing::Fifo:
                ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                break;
            case Thing::LinkToDevZero:
                fs::create_symlink("/dev/zero", file);
                break;
            case Thing::Folder:
                fs::create_directories(file / "inside");
                break;
            case Thing::DanglingLink:
                fs::create_symlink(_root / "unmounted" / file.filename(), file);
                break;
            case Thing::LinkLoop:
                fs::create_symlink(file.string() + ".loop", file);
                fs::create_symlink(file, file.string() + ".loop");
                break;
            case Thing::HugeFile:
                std::ofstream(file).close();
                fs::resize_file(file, std::uintmax_t{64} << 20);
                break;
        }
    }

    // Runs the game for a few frames, killed if it takes longer than a run ever should.
    Outcome Play() {
        const std::vector<std::string> args = {Binary().string(),
                                               "--headless",
                                               "--frames",
                                               "5",
                                               "--dump-state",
                                               "--dump-interval",
                                               "0.01",
                                               "--scene",
                                               (_root / "game" / "scene.json").string(),
                                               "--script",
                                               (_root / "game" / "script.json").string(),
                                               "--data-dir",
                                               (_root / "data").string()};
        Outcome run;
        const pid_t pid =
            SpawnChild(args, {.out = (_root / "out.txt").string(), .err = (_root / "err.txt").string()});
        const std::optional<int> status = pid < 0 ? std::nullopt : WaitForChild(pid, kLongestRun);
        if (!status) {
            return run;
        }
        run.finished = true;
        run.signalled = WIFSIGNALED(*status);
        run.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
        run.out = ReadText(_root / "out.txt");
        run.err = ReadText(_root / "err.txt");
        return run;
    }

    fs::path _root = fs::temp_directory_path() / ("unusable-files-" + std::to_string(::getpid()));
};

TEST_F(UnusableFilesRunTest, EveryFileTheGameReadsIsRefusedOrDoneWithoutAndNothingIsLost) {
    for (const FileCase& file : kFiles) {
        for (const ThingCase& thing : kThings) {
            SCOPED_TRACE(std::string(file.name) + " is " + thing.name);
            MakeGame();
            const fs::path path = file.where(_root);
            PutInPlace(thing.thing, path);
            const Outcome run = Play();
            ASSERT_TRUE(run.finished) << "still running after " << kLongestRun.count() << " s";
            ASSERT_FALSE(run.signalled) << run.err;

            const std::vector<std::string> messages = LinesOf(run.err);
            const auto naming = std::count_if(messages.begin(), messages.end(), [&](const std::string& line) {
                return line.find(path.string()) != std::string::npos;
            });
            const std::optional<std::string> says = Says(file, thing);
            if (file.rule == Rule::Refused) {
                EXPECT_EQ(run.exitCode, 1) << run.err;
                EXPECT_EQ(run.out, "") << "no frame may be played";
                ASSERT_EQ(messages.size(), 1u) << run.err;
                EXPECT_THAT(messages[0], HasSubstr(path.string()));
                EXPECT_THAT(messages[0], HasSubstr(*says));
            } else {
                EXPECT_EQ(run.exitCode, 0) << run.err;
                EXPECT_EQ(LinesOf(run.out).size(), 6u)
                    << "a state line before the first frame and after each";
                const auto describing =
                    std::count_if(messages.begin(), messages.end(), [&](const std::string& line) {
                        return says && line.find(path.string()) != std::string::npos &&
                               line.find(*says) != std::string::npos;
                    });
                EXPECT_EQ(says ? describing : naming, says ? 1 : 0) << run.err;
            }

            DebugLog log;
            const FilePreferencesStore progress(_root / "data", log);
            EXPECT_EQ(progress.GetInt("Money"), 40) << run.err;
            EXPECT_EQ(progress.GetInt("Level"), 3) << run.err;
        }
    }
}

}  // namespace
}  // namespace th
