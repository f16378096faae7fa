#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/core/FileDescriptor.h"
#include "platform/device/FilePreferencesStore.h"
#include "support/ChildProcess.h"

namespace th {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

struct Outcome {
    // -1 also stands for a run that did not start or was ended by a signal; a real exit status is
    // 0 to 255, so the two cannot be confused.
    int exitCode = -1;
    std::string err;
};

std::string ReadAll(const fs::path& file) {
    std::ostringstream text;
    // A file that does not exist yet reads as empty text, which lets WaitForLockHolder poll before
    // the lock appears.
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The real binary on a scene of one object, run from a folder of its own; the data folder is
// `data` inside it unless the arguments name another.
class SaveFolderTest : public ::testing::Test {
protected:
    SaveFolderTest() {
        fs::create_directories(_folder);
        std::ofstream(_folder / "scene.json") << R"({ "objects": [ { "id": "hero", "name": "Hero" } ] })";
    }
    ~SaveFolderTest() override { fs::remove_all(_folder); }

    // Starts the game and returns its process id; it runs until it is stopped.
    pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> all = {TH_BINARY, "--headless", "--scene",
                                        (_folder / "scene.json").string()};
        all.insert(all.end(), args.begin(), args.end());
        const std::string err = (_folder / ("err-" + std::to_string(_runs++) + ".txt")).string();
        return SpawnChild(all, {.err = err});
    }

    // Runs the game for three frames and waits for it, killed if it takes longer than a run ever
    // should.
    Outcome RunToEnd(std::vector<std::string> args) {
        args.insert(args.end(), {"--frames", "3"});
        const int run = _runs;
        const pid_t pid = Start(args);
        const std::optional<int> status =
            pid < 0 ? std::nullopt : WaitForChild(pid, std::chrono::seconds(30));
        if (!status) {
            return {};
        }
        return {WIFEXITED(*status) ? WEXITSTATUS(*status) : -1,
                ReadAll(_folder / ("err-" + std::to_string(run) + ".txt"))};
    }

    fs::path Data() const { return _folder / "data"; }

    // The process id and test name keep tests running side by side out of each other's folders.
    fs::path _folder =
        fs::temp_directory_path() / ("save-folder-test-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

private:
    int _runs = 0;
};

// Waits (ten seconds at most) until the running instance has written its id into the lock.
bool WaitForLockHolder(const fs::path& lock, pid_t pid) {
    for (int tries = 0; tries < 1000; ++tries) {
        // The newline is part of the match, so a half-written id such as 12 out of 123 is not
        // taken for the whole.
        if (ReadAll(lock) == std::to_string(pid) + "\n") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(SaveFolderTest, ASecondInstanceOnTheFolderSaysWhoHoldsItAndStops) {
    const std::vector<std::string> onData = {"--data-dir", Data().string()};
    const pid_t first = Start(onData);
    ASSERT_GT(first, 0);
    // Start returns before the game has claimed the folder; without this wait the second instance
    // could get the lock first.
    ASSERT_TRUE(WaitForLockHolder(Data() / "timberhold.lock", first));

    const Outcome second = RunToEnd(onData);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.err, AllOf(StartsWith("timberhold: the save folder " + Data().string() + " is in use"),
                                  HasSubstr("process " + std::to_string(first)), HasSubstr("--no-save")));

    std::vector<std::string> withoutSaving = onData;
    withoutSaving.push_back("--no-save");
    const Outcome unsaved = RunToEnd(withoutSaving);
    EXPECT_EQ(unsaved.exitCode, 0) << unsaved.err;

    // A killed instance leaves no lock behind.
    ::kill(first, SIGKILL);
    int status = 0;
    // Waiting makes sure the killed process is gone before the next run tries the same folder.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    const Outcome after = RunToEnd(onData);
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Two data folders whose saves link to one file: the lock covers the file that is written, so the
// second game is refused as if it shared the folder.
TEST_F(SaveFolderTest, ASecondInstanceWhoseSaveLinksToTheSameFileIsRefused) {
    const fs::path synced = _folder / "synced";
    {
        DebugLog log;
        FilePreferencesStore shared(synced, log);
        shared.SetInt("Money", 42);
        shared.Save();
    }
    for (const char* data : {"first", "second"}) {
        fs::create_directories(_folder / data);
        fs::create_symlink(synced / "preferences.json", _folder / data / "preferences.json");
    }
    const pid_t first = Start({"--data-dir", (_folder / "first").string()});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForLockHolder(synced / "timberhold.lock", first));

    const Outcome second = RunToEnd({"--data-dir", (_folder / "second").string()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.err, AllOf(StartsWith("timberhold: the save folder " + synced.string() + " is in use"),
                                  HasSubstr("process " + std::to_string(first)), HasSubstr("--no-save")));

    ::kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    const Outcome after = RunToEnd({"--data-dir", (_folder / "second").string()});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// The save is linked into a synced folder that is not mounted: the game plays on the data
// folder's backup, keeps what it wins beside the link and says so once.
TEST_F(SaveFolderTest, AGameOnALinkToNothingReadsTheBackupAndSavesBesideTheLink) {
    std::ofstream(_folder / "scene.json")
        << R"({ "objects": [ { "id": "progress", "name": "Progress", "components": [ { "type": "GameVariables" } ] } ] })";
    std::ofstream(_folder / "script.json")
        << R"({ "events": [ { "frame": 1, "type": "key", "key": "M" } ] })";
    fs::create_directories(Data());
    fs::create_symlink(_folder / "unmounted" / "progress.json", Data() / "preferences.json");
    {
        DebugLog log;
        FilePreferencesStore before(Data() / "earlier", log);
        before.SetInt("Money", 42);
        before.Save();
    }
    fs::rename(Data() / "earlier" / "preferences.json", Data() / "preferences.json.bak");

    const Outcome run = RunToEnd(
        {"--data-dir", Data().string(), "--debug-keys", "--script", (_folder / "script.json").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string local = (Data() / "preferences.json.local").string();
    EXPECT_THAT(run.err, HasSubstr("from the backup"));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr("this session saves to '" + local + "' instead"));
    EXPECT_TRUE(fs::is_symlink(Data() / "preferences.json"));
    EXPECT_EQ(ReadPreferencesFile(local).values, (PreferenceValues{{"Money", 1042}}));
}

// Makes a folder that nobody, root included, can create files in, for as long as it lives.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder) : _folder(folder) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        // Root passes over permission bits, so it needs the immutable flag as well.
        if (::geteuid() == 0) {
            SetImmutable(true);
        }
    }
    ~UnwritableFolder() {
        // The flag goes first, since the permissions of an immutable folder cannot be changed.
        SetImmutable(false);
        fs::permissions(_folder, fs::perms::owner_all);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool IsUnwritable() const {
        // O_EXCL makes the open succeed only by creating the file, so success proves the folder is
        // writable.
        const FileDescriptor probe(::open((_folder / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
        return !probe.IsOpen();
    }

private:
    void SetImmutable(bool immutable) {
        const FileDescriptor fd(::open(_folder.c_str(), O_RDONLY | O_DIRECTORY));
        int flags = 0;
        // Reads the current flags first so that the others are kept; where the file system has
        // none, nothing changes and IsUnwritable tells.
        if (fd.IsOpen() && ::ioctl(fd.Get(), FS_IOC_GETFLAGS, &flags) == 0) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd.Get(), FS_IOC_SETFLAGS, &flags);
        }
    }

    fs::path _folder;
};

TEST_F(SaveFolderTest, AFolderThatCannotBeWrittenToStopsTheGameAtStart) {
    const fs::path readOnly = _folder / "read-only";
    // Destroyed at the end of the test body, before the fixture's destructor has to delete the
    // folder.
    const UnwritableFolder unwritable(readOnly);
    if (!unwritable.IsUnwritable()) {
        GTEST_SKIP() << "no way to make a folder unwritable here (root on a file system without the "
                        "immutable flag)";
    }
    const Outcome run = RunToEnd({"--data-dir", readOnly.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err,
                AllOf(StartsWith("timberhold: cannot save in the folder " + readOnly.string() + ": "),
                      HasSubstr("--no-save")));

    const Outcome unsaved = RunToEnd({"--data-dir", readOnly.string(), "--no-save"});
    EXPECT_EQ(unsaved.exitCode, 0) << unsaved.err;
}

}  // namespace
}  // namespace th
