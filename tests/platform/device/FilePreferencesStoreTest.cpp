#include "platform/device/FilePreferencesStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/core/FileDescriptor.h"
#include "support/FileSizeLimit.h"

namespace th {
namespace {

namespace fs = std::filesystem;

// An independent copy of the file's checksum (FNV-1a 64 over the compact, key-sorted values), so
// tests can write files that pass the checksum and fail a later check.
std::string Fnv1a64Hex(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string FileWith(std::string_view canonicalValues, int version = 1) {
    return "{\"version\":" + std::to_string(version) + ",\"values\":" + std::string(canonicalValues) +
           ",\"checksum\":\"" + Fnv1a64Hex(canonicalValues) + "\"}";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

bool HasLineWith(const DebugLog& log, std::initializer_list<std::string_view> fragments) {
    for (const std::string& line : log.Lines()) {
        bool all = true;
        for (const std::string_view fragment : fragments) {
            all = all && line.find(fragment) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

long LinesWith(const DebugLog& log, std::string_view fragment) {
    return std::count_if(log.Lines().begin(), log.Lines().end(),
                         [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

std::string LogText(const DebugLog& log) {
    std::ostringstream text;
    for (const std::string& line : log.Lines()) {
        text << line << "\n";
    }
    return text.str();
}

// Files in the folder whose names start with the given prefix.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class FilePreferencesStoreTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        _folder = fs::temp_directory_path() / ("th-preferences-" + name + "-" + std::to_string(::getpid()));
        ResetFolder();
    }
    void TearDown() override { fs::remove_all(_folder); }

    void ResetFolder() {
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }

    fs::path Main() const { return _folder / "preferences.json"; }
    fs::path Backup() const { return _folder / "preferences.json.bak"; }
    fs::path Temp() const { return _folder / "preferences.json.tmp"; }

    fs::path _folder;
    DebugLog _log;
};

TEST_F(FilePreferencesStoreTest, ValuesRoundTripThroughANewStore) {
    const std::vector<std::pair<std::string, std::int32_t>> values = {
        {"Level", 4},
        {"", 1},
        {"Gold \"coins\" \\ total\n", -17},
        {"Stärke 🌲 木", std::numeric_limits<std::int32_t>::max()},
        {"Lowest", std::numeric_limits<std::int32_t>::min()},
    };
    {
        FilePreferencesStore store(_folder, _log);
        for (const auto& [key, value] : values) {
            store.SetInt(key, value);
        }
        store.SetInt("Level", 5);  // overwrites, not a second entry
        store.Save();
    }
    FilePreferencesStore reloaded(_folder, _log);
    EXPECT_EQ(reloaded.GetInt("Level"), 5);
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(reloaded.HasKey(key)) << key;
        if (key != "Level") {
            EXPECT_EQ(reloaded.GetInt(key, 99), value) << key;
        }
    }
    EXPECT_FALSE(reloaded.HasKey("Missing"));
    EXPECT_EQ(reloaded.GetInt("Missing", 42), 42);
    EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);
    EXPECT_FALSE(fs::exists(Temp()));
}

TEST_F(FilePreferencesStoreTest, SaveInterruptedBeforeTheRenameKeepsThePreviousFile) {
    {
        FilePreferencesStore store(_folder, _log);
        store.SetInt("Level", 4);
        store.Save();
    }
    const std::string previous = ReadText(Main());
    WriteText(Temp(), "{\"version\":1,\"values\":{\"Level\":9");  // the new file, cut off mid-write

    {
        FilePreferencesStore reloaded(_folder, _log);
        EXPECT_EQ(reloaded.GetInt("Level"), 4);
        EXPECT_EQ(ReadText(Main()), previous);
        EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);

        reloaded.SetInt("Level", 6);
        reloaded.Save();
    }
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 6);
}

TEST_F(FilePreferencesStoreTest, CrashBetweenTheRenamesLeavesTheBackupToReadBack) {
    {
        FilePreferencesStore store(_folder, _log);
        store.SetInt("Level", 4);
        store.Save();
    }
    // The old file already kept as the backup, the new one still under its temporary name.
    fs::rename(Main(), Backup());
    WriteText(Temp(), FileWith("{\"Level\":5}"));

    FilePreferencesStore restored(_folder, _log);
    EXPECT_EQ(restored.GetInt("Level"), 4);
    EXPECT_TRUE(HasLineWith(_log, {"warning: ", "backup", Backup().string()})) << LogText(_log);

    restored.Save();
    _log.Clear();
    EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 4);
    EXPECT_TRUE(_log.Lines().empty()) << "the values should be back in the main file\n" << LogText(_log);
}

TEST_F(FilePreferencesStoreTest, DamagedFilesAreMovedAsideAndTheBackupOrTheDefaultsAreUsed) {
    const std::string valid = FileWith("{\"Level\":4}");
    struct Damage {
        const char* name;
        std::string contents;
        const char* problem;  // a fragment the warning must contain
    };
    const std::vector<Damage> damages = {
        {"garbage", "Level=4, Gold=10", "not valid JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "not valid JSON"},
        {"empty", "", "empty"},
        {"binary zeros", std::string(64, '\0'), "not valid JSON"},
        {"far too large", std::string(2 << 20, ' '), "too large (2 MiB, more than 1 MiB)"},
        {"top level is an array", "[1, 2, 3]", "not an object"},
        {"no version", "{\"values\":{\"Level\":4},\"checksum\":\"" + Fnv1a64Hex("{\"Level\":4}") + "\"}",
         "version"},
        {"newer version", FileWith("{\"Level\":4}", 2), "version 2"},
        {"values not an object", "{\"version\":1,\"values\":[4],\"checksum\":\"0\"}", "no values"},
        {"checksum mismatch",
         "{\"version\":1,\"values\":{\"Level\":9},\"checksum\":\"" + Fnv1a64Hex("{\"Level\":4}") + "\"}",
         "checksum"},
        {"no checksum", "{\"version\":1,\"values\":{\"Level\":4}}", "no checksum"},
        {"above int32", FileWith("{\"Level\":2147483648}"), "32-bit"},
        {"below int32", FileWith("{\"Level\":-2147483649}"), "32-bit"},
        {"fraction", FileWith("{\"Level\":4.5}"), "32-bit"},
        {"number beyond any type", FileWith("{\"Level\":1e999}"), "not valid JSON"},
        {"text value", FileWith("{\"Level\":\"4\"}"), "32-bit"},
    };
    const std::string goodBackup = FileWith("{\"Gold\":7}");

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);

        ResetFolder();
        _log.Clear();
        WriteText(Main(), damage.contents);
        WriteText(Backup(), goodBackup);
        {
            FilePreferencesStore store(_folder, _log);
            EXPECT_EQ(store.GetInt("Gold"), 7);
            EXPECT_FALSE(store.HasKey("Level"));
            const std::vector<fs::path> aside = FilesStartingWith(_folder, "preferences.json.corrupt-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadText(aside[0]), damage.contents);
            EXPECT_FALSE(fs::exists(Main()));
            EXPECT_EQ(ReadText(Backup()), goodBackup);
            EXPECT_TRUE(HasLineWith(_log, {"warning: ", Main().string(), damage.problem, aside[0].string()}))
                << LogText(_log);
            EXPECT_TRUE(HasLineWith(_log, {"warning: ", "backup"})) << LogText(_log);
        }

        ResetFolder();
        _log.Clear();
        WriteText(Main(), damage.contents);
        WriteText(Backup(), damage.contents);
        {
            FilePreferencesStore store(_folder, _log);
            EXPECT_FALSE(store.HasKey("Level"));
            EXPECT_EQ(store.GetInt("Level", 1), 1);
            EXPECT_EQ(FilesStartingWith(_folder, "preferences.json.corrupt-").size(), 1u);
            EXPECT_EQ(FilesStartingWith(_folder, "preferences.json.bak.corrupt-").size(), 1u);
            EXPECT_TRUE(HasLineWith(_log, {"warning: ", Backup().string(), damage.problem})) << LogText(_log);
            EXPECT_TRUE(HasLineWith(_log, {"warning: ", "defaults"})) << LogText(_log);
        }
    }
}

// A folder where the file should be opens but cannot be read, as a failing disk would behave.
TEST_F(FilePreferencesStoreTest, UnreadableFileIsMovedAsideAndNotOverwrittenBySaving) {
    fs::create_directories(Main() / "contents");
    WriteText(Backup(), FileWith("{\"Gold\":7}"));

    FilePreferencesStore store(_folder, _log);
    EXPECT_EQ(store.GetInt("Gold"), 7);
    const std::vector<fs::path> aside = FilesStartingWith(_folder, "preferences.json.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::exists(aside[0] / "contents"));
    EXPECT_TRUE(HasLineWith(_log, {"warning: ", Main().string(), "(it is a folder)", aside[0].string()}))
        << LogText(_log);

    store.Save();
    EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Gold"), 7);
}

TEST_F(FilePreferencesStoreTest, DamagedMainFileNeverReplacesAGoodBackup) {
    FilePreferencesStore store(_folder, _log);
    store.SetInt("Level", 4);
    store.Save();
    store.SetInt("Level", 5);
    store.Save();
    const std::string goodBackup = ReadText(Backup());
    WriteText(Main(), "damaged after loading");

    store.SetInt("Level", 6);
    store.Save();
    EXPECT_EQ(ReadText(Backup()), goodBackup);
    const std::vector<fs::path> aside = FilesStartingWith(_folder, "preferences.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), "damaged after loading");
    EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 6);
}

// Both obstacles work for root too, unlike taking away the folder's write permission.
// Whatever is put in the place of one of the store's files that is not a file (a named pipe would
// block a plain open for ever, a directory would fail every save) is moved aside once, and the
// store goes on with the files it has.
TEST_F(FilePreferencesStoreTest, AnythingButAFileAtOneOfTheNamesIsMovedAsideOnce) {
    enum class Thing { Pipe, LinkToPipe, Directory };
    enum class Name { Main, Backup, Temp };
    struct Case {
        const char* name;
        Thing thing;
        Name at;
        bool goodFileBeside;  // the other of main and backup holds {"Gold":7}
        const char* says;
    };
    const Case cases[] = {
        {"pipe at the main name", Thing::Pipe, Name::Main, true, "a named pipe"},
        {"link to a pipe at the main name", Thing::LinkToPipe, Name::Main, true, "a named pipe"},
        {"pipe at the backup name, no main file", Thing::Pipe, Name::Backup, false, "a named pipe"},
        {"link to a pipe at the backup name", Thing::LinkToPipe, Name::Backup, true, "a symbolic link"},
        {"directory at the backup name", Thing::Directory, Name::Backup, true, "a folder"},
        {"directory at the temporary name", Thing::Directory, Name::Temp, true, "a folder"},
        {"pipe at the temporary name", Thing::Pipe, Name::Temp, true, "a named pipe"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ResetFolder();
        _log.Clear();
        const fs::path place = row.at == Name::Main ? Main() : row.at == Name::Backup ? Backup() : Temp();
        const fs::path pipe = row.thing == Thing::LinkToPipe ? _folder / "elsewhere" : place;
        if (row.thing == Thing::Directory) {
            fs::create_directories(place / "contents");
        } else {
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        }
        if (row.thing == Thing::LinkToPipe) {
            fs::create_symlink(pipe, place);
        }
        if (row.goodFileBeside) {
            WriteText(row.at == Name::Main ? Backup() : Main(), FileWith("{\"Gold\":7}"));
        }

        // Loaded and saved twice (the second save keeps the first as the backup) on a thread of its
        // own, so a store that blocks fails this test instead of hanging it.
        auto run = std::async(std::launch::async, [this] {
            FilePreferencesStore store(_folder, _log);
            store.SetInt("Level", 4);
            store.Save();
            store.Flush();
            store.Save();
            return store.GetInt("Gold", -1);
        });
        if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            FileDescriptor release(::open(pipe.c_str(), O_RDWR | O_NONBLOCK));  // lets a blocked open go on
            run.wait();
            ADD_FAILURE() << "the store blocked on the pipe";
            continue;
        }
        EXPECT_EQ(run.get(), row.goodFileBeside ? 7 : -1);

        const std::vector<fs::path> aside =
            FilesStartingWith(_folder, place.filename().string() + ".unreadable-");
        ASSERT_EQ(aside.size(), 1u) << LogText(_log);
        const fs::file_status kept = fs::symlink_status(aside[0]);
        EXPECT_EQ(kept.type(), row.thing == Thing::Pipe        ? fs::file_type::fifo
                               : row.thing == Thing::Directory ? fs::file_type::directory
                                                               : fs::file_type::symlink);
        EXPECT_TRUE(row.thing != Thing::Directory || fs::exists(aside[0] / "contents"));
        EXPECT_TRUE(
            HasLineWith(_log, {"warning: ", place.string(), row.says, "moved it aside", aside[0].string()}))
            << LogText(_log);
        EXPECT_EQ(LinesWith(_log, "moved it aside"), 1) << LogText(_log);
        EXPECT_FALSE(HasLineWith(_log, {"could not save"})) << LogText(_log);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Backup())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Temp())));

        _log.Clear();
        FilePreferencesStore reloaded(_folder, _log);
        EXPECT_EQ(reloaded.GetInt("Level"), 4);
        EXPECT_EQ(reloaded.GetInt("Gold", -1), row.goodFileBeside ? 7 : -1);
        EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);
    }
}

// A player who keeps the save in a synced folder links it from the data folder; saves go through
// the link to its target, the link stays, and the backup and temporary file sit beside the target.
TEST_F(FilePreferencesStoreTest, ALinkedMainFileIsSavedThroughToItsTarget) {
    struct Case {
        const char* name;
        bool relativeLink;
    };
    const Case cases[] = {{"relative link", true}, {"absolute link", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ResetFolder();
        _log.Clear();
        const fs::path synced = _folder / "synced";
        const fs::path target = synced / "progress.json";
        fs::create_directories(synced);
        WriteText(target, FileWith("{\"Gold\":7}"));
        const fs::path link = row.relativeLink ? fs::path("synced/progress.json") : target;
        fs::create_symlink(link, Main());
        {
            FilePreferencesStore store(_folder, _log);
            EXPECT_EQ(store.GetInt("Gold", -1), 7);
            store.SetInt("Level", 4);
            store.Save();
            store.Flush();
            store.SetInt("Level", 5);
            store.Save();
        }
        EXPECT_TRUE(fs::is_symlink(Main()));
        EXPECT_EQ(fs::read_symlink(Main()), link);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target.string() + ".bak")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Backup())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Temp())));
        EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);

        fs::remove(Main());
        fs::rename(target, Main());  // the target alone holds the values
        EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 5);
    }
}

// The values a file holds, read as the store reads them; empty when it holds none.
PreferenceValues ValuesIn(const fs::path& file) {
    return ReadPreferencesFile(file).values;
}

// A link into a synced folder that is not mounted, or to a file the sync has not brought yet: the
// session reads the data folder's backup, saves beside the link, keeps the link, and says so once.
// Once the link leads to a file again, the newer of that file and the one saved beside the link is
// read, and the other kept as the backup.
TEST_F(FilePreferencesStoreTest, ALinkToNothingSavesBesideItUntilTheLinkLeadsToAFile) {
    const fs::path synced = _folder / "synced";
    const fs::path target = synced / "progress.json";
    const fs::path local = _folder / "preferences.json.local";
    struct Case {
        const char* name;
        bool folderIsThere;  // only the file is missing
        bool targetIsNewer;  // when the file is back, it is newer than the one saved beside the link
    };
    const Case cases[] = {
        {"an unmounted folder; the local file is newer", false, false},
        {"a file not there yet; the linked file is newer", true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ResetFolder();
        _log.Clear();
        WriteText(Backup(), FileWith("{\"Gold\":7}"));  // from before the save was moved to the synced folder
        if (row.folderIsThere) {
            fs::create_directories(synced);
        }
        fs::create_symlink("synced/progress.json", Main());
        {
            FilePreferencesStore store(_folder, _log);
            EXPECT_EQ(store.GetInt("Gold", -1), 7);
            store.SetInt("Level", 4);
            store.Save();
            store.Flush();
            store.SetInt("Level", 5);
            store.Save();
        }
        EXPECT_EQ(fs::read_symlink(Main()), "synced/progress.json");
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(fs::exists(synced), row.folderIsThere);
        EXPECT_EQ(ValuesIn(local), (PreferenceValues{{"Gold", 7}, {"Level", 5}}));
        ASSERT_EQ(_log.Notices().size(), 1u) << LogText(_log);
        EXPECT_TRUE(HasLineWith(_log, {"warning: ", Main().string(), target.string(), local.string()}));
        EXPECT_EQ(LinesWith(_log, local.string() + "' instead"), 1) << LogText(_log);

        // Still not mounted at the next start: the local file is read, and the player told again.
        DebugLog again;
        EXPECT_EQ(FilePreferencesStore(_folder, again).GetInt("Level"), 5);
        EXPECT_EQ(again.Notices().size(), 1u);

        fs::create_directories(synced);
        WriteText(target, FileWith("{\"Level\":9}"));
        const auto localTime = fs::last_write_time(local);
        fs::last_write_time(target, localTime + std::chrono::hours(row.targetIsNewer ? 1 : -1));
        _log.Clear();
        {
            FilePreferencesStore store(_folder, _log);
            EXPECT_EQ(store.GetInt("Level"), row.targetIsNewer ? 9 : 5);
            EXPECT_TRUE(_log.Notices().empty());
            EXPECT_EQ(LinesWith(_log, "newer than"), 1) << LogText(_log);
        }
        EXPECT_FALSE(fs::exists(local));
        EXPECT_TRUE(fs::is_symlink(Main()));
        const PreferenceValues older =
            row.targetIsNewer ? PreferenceValues{{"Gold", 7}, {"Level", 5}} : PreferenceValues{{"Level", 9}};
        const PreferenceValues newer =
            row.targetIsNewer ? PreferenceValues{{"Level", 9}} : PreferenceValues{{"Gold", 7}, {"Level", 5}};
        EXPECT_EQ(ValuesIn(target), newer);
        EXPECT_EQ(ValuesIn(target.string() + ".bak"), older);
        _log.Clear();
        EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), newer.at("Level"));
        EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);
    }
}

TEST_F(FilePreferencesStoreTest, FailedSaveIsLoggedOnceAndKeepsTheLastGoodFile) {
    struct Obstacle {
        const char* name;
        std::function<std::shared_ptr<void>(const fs::path& temp)> raise;  // lowered when released
    };
    const std::vector<Obstacle> obstacles = {
        {"full disk: writes stop part-way",
         [](const fs::path&) { return std::make_shared<FileSizeLimit>(16); }},
        {"no way to create the new file",
         [](const fs::path& temp) {
             fs::create_directories(temp / "in the way");
             return std::shared_ptr<void>(nullptr, [temp](void*) { fs::remove_all(temp); });
         }},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        ResetFolder();
        _log.Clear();
        FilePreferencesStore store(_folder, _log);
        store.SetInt("Level", 4);
        store.Save();
        const std::string lastGood = ReadText(Main());

        std::shared_ptr<void> raised = obstacle.raise(Temp());
        store.SetInt("Level", 5);
        store.Save();
        store.SetInt("Level", 6);
        store.Save();
        raised.reset();

        ASSERT_EQ(_log.Lines().size(), 1u) << LogText(_log);
        EXPECT_TRUE(HasLineWith(_log, {"warning: ", "could not save", Main().string()})) << LogText(_log);
        EXPECT_EQ(ReadText(Main()), lastGood);
        EXPECT_EQ(store.GetInt("Level"), 6);
        EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 4);

        store.Save();
        EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 6);
        EXPECT_TRUE(HasLineWith(_log, {"saved", "again"})) << LogText(_log);
    }
}

TEST_F(FilePreferencesStoreTest, FolderThatCannotBeCreatedKeepsValuesInMemory) {
    WriteText(_folder / "file", "");
    const fs::path impossible = _folder / "file" / "preferences";

    FilePreferencesStore store(impossible, _log);
    EXPECT_TRUE(HasLineWith(_log, {"warning: ", "cannot create the folder", impossible.string()}))
        << LogText(_log);
    store.SetInt("Level", 4);
    store.Save();
    EXPECT_EQ(store.GetInt("Level"), 4);
}

TEST_F(FilePreferencesStoreTest, KeyThatIsNotUtf8IsRefusedAndOthersStillSave) {
    FilePreferencesStore store(_folder, _log);
    store.SetInt("Level", 4);
    store.SetInt("bad \xff\xfe key", 1);
    EXPECT_FALSE(store.HasKey("bad \xff\xfe key"));
    EXPECT_TRUE(HasLineWith(_log, {"warning: ", "UTF-8"})) << LogText(_log);

    store.Save();
    EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 4);
}

TEST_F(FilePreferencesStoreTest, AFailedSaveSaysWhetherAGoodFileIsKept) {
    struct Case {
        const char* name;
        bool savedBefore;
        const char* says;
        const char* neverSays;
    };
    const Case cases[] = {
        {"a good file from before", true, "the last good file is kept", "no earlier save"},
        {"nothing saved yet", false, "no earlier save to fall back on", "the last good file is kept"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ResetFolder();
        _log.Clear();
        FilePreferencesStore store(_folder, _log);
        if (row.savedBefore) {
            store.SetInt("Level", 4);
            store.Save();
        }
        const FileSizeLimit full(16);
        store.SetInt("Level", 5);
        store.Save();
        ASSERT_EQ(_log.Lines().size(), 1u) << LogText(_log);
        EXPECT_TRUE(HasLineWith(_log, {"could not save", row.says})) << LogText(_log);
        EXPECT_FALSE(HasLineWith(_log, {row.neverSays})) << LogText(_log);
    }
}

TEST_F(FilePreferencesStoreTest, DeleteAllLeavesNoBackupThatHoldsTheDeletedKeys) {
    {
        FilePreferencesStore store(_folder, _log);
        store.SetInt("Level", 4);
        store.SetInt("Gold", 10);
        store.Save();
        store.Flush();
        store.Save();  // the first file, now on the disk, becomes the backup
        ASSERT_TRUE(fs::exists(Backup()));

        store.DeleteAll();
        store.SetInt("Tutorial", 1);
        store.Save();
    }
    WriteText(Main(), "damaged after the game ended");

    FilePreferencesStore reloaded(_folder, _log);
    EXPECT_FALSE(reloaded.HasKey("Level"));
    EXPECT_FALSE(reloaded.HasKey("Gold"));
}

// Holds back every flush while closed, so a test can look at the store while a file is written but
// not yet on the disk. Counts the flushes that went through.
class FlushGate {
public:
    FileFlusher::Sync Sync() {
        return [this](int) {
            std::unique_lock lock(_mutex);
            ++_held;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            --_held;
            ++_passed;
            return 0;
        };
    }
    void WaitUntilAFlushIsHeld() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _held > 0; });
    }
    void Open() { SetOpen(true); }
    void Close() { SetOpen(false); }
    int Passed() {
        const std::lock_guard lock(_mutex);
        return _passed;
    }

private:
    void SetOpen(bool open) {
        const std::lock_guard lock(_mutex);
        _open = open;
        _changed.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
    int _held = 0;
    int _passed = 0;
};

// The store on a file system that cannot swap two names in one step (FAT, NFS), or on one that
// can, with the flushes done by `sync`.
PreferencesDisk Disk(bool canSwap, FileFlusher::Sync sync = ::fsync) {
    PreferencesDisk disk{.sync = std::move(sync)};
    if (!canSwap) {
        disk.exchange = [](const char*, const char*) {
            errno = EINVAL;
            return -1;
        };
    }
    return disk;
}

// For stores that only look: kills are what is tested here, not power losses, and waiting for the
// disk would only slow the test down.
const FileFlusher::Sync kNoFlush = [](int) { return 0; };

// The level held by a preferences file anywhere, read as the store would read it.
std::int32_t LevelIn(const fs::path& file, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy_file(file, scratch / "preferences.json");
    DebugLog log;
    return FilePreferencesStore(scratch, log).GetInt("Level", -1);
}

TEST_F(FilePreferencesStoreTest, AFileBecomesTheBackupOnlyOnceItIsOnTheDisk) {
    for (const bool canSwap : {true, false}) {
        SCOPED_TRACE(canSwap ? "names swapped in one step" : "names changed by renaming");
        ResetFolder();
        _log.Clear();
        {
            FilePreferencesStore store(_folder, _log);
            store.SetInt("Level", 1);
            store.Save();
        }
        FlushGate gate;
        FilePreferencesStore store(_folder, _log, Disk(canSwap, gate.Sync()));
        gate.WaitUntilAFlushIsHeld();  // the file found at start, which a killed run may have left unflushed

        // Neither the file found at start nor the one that replaces it is on the disk yet, so a power
        // loss now could take both: neither may become the backup.
        store.SetInt("Level", 2);
        store.Save();
        store.SetInt("Level", 3);
        store.Save();
        EXPECT_FALSE(fs::exists(Backup()));
        EXPECT_EQ(LevelIn(Main(), _folder / "scratch"), 3);  // in place all the same

        gate.Open();
        store.Flush();
        // The file found at start and level 3, each with its folder; level 2 had been replaced before
        // its turn came, so it was never flushed.
        EXPECT_EQ(gate.Passed(), 4);

        store.SetInt("Level", 4);
        store.Save();
        EXPECT_EQ(LevelIn(Backup(), _folder / "scratch"), 3);
        EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);
    }
}

// Swapped out of the backup's name, the old backup may still come back under it after a power
// loss, until the folder is on the disk again: it must not be written over before.
TEST_F(FilePreferencesStoreTest, ASwappedOutBackupIsNotWrittenOverUntilTheSwapIsOnTheDisk) {
    FlushGate gate;
    gate.Open();
    FilePreferencesStore store(_folder, _log, Disk(true, gate.Sync()));
    for (const int level : {1, 2}) {
        store.SetInt("Level", level);
        store.Save();
        store.Flush();
    }
    ASSERT_EQ(LevelIn(Backup(), _folder / "scratch"), 1);

    gate.Close();
    store.SetInt("Level", 3);
    store.Save();  // level 2 becomes the backup; level 1, the old backup, a spare
    store.SetInt("Level", 4);
    store.Save();
    store.SetInt("Level", 5);
    store.Save();
    EXPECT_EQ(LevelIn(Backup(), _folder / "scratch"), 2);
    EXPECT_EQ(LevelIn(Temp(), _folder / "scratch"), 1);
    EXPECT_EQ(LevelIn(Main(), _folder / "scratch"), 5);
    gate.Open();
}

TEST_F(FilePreferencesStoreTest, AFlushThatFailsIsReportedOnceAndItsFileNeverBecomesTheBackup) {
    const FileFlusher::Sync failing = [](int) {
        errno = EIO;
        return -1;
    };
    {
        FilePreferencesStore store(_folder, _log, Disk(true, failing));
        for (const int level : {1, 2, 3}) {
            store.SetInt("Level", level);
            store.Save();
            store.Flush();
        }
    }
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(LinesWith(_log, "power loss"), 1) << LogText(_log);
    EXPECT_TRUE(
        HasLineWith(_log, {"warning: ", "saved", Main().string(), "cannot flush", "Input/output error"}))
        << LogText(_log);
    EXPECT_EQ(FilePreferencesStore(_folder, _log).GetInt("Level"), 3);
}

// One saved state of the kill test: every key follows from the counter, so a file that mixed two
// saves would show.
void WriteState(PreferencesStore& store, std::int32_t counter) {
    store.SetInt("Counter", counter);
    store.SetInt("Twice", 2 * counter);
    store.SetInt("Negated", -counter);
}

// The child of the kill test: saves a rising counter until it is killed, and after every Save
// that returned writes the counter to `report`.
[[noreturn]] void SaveUntilKilled(const fs::path& folder, bool canSwap, int report) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that failed half-way
    DebugLog log;
    FilePreferencesStore store(folder, log, Disk(canSwap));
    for (std::int32_t counter = store.GetInt("Counter") + 1;; ++counter) {
        WriteState(store, counter);
        store.Save();
        if (::write(report, &counter, sizeof counter) != sizeof counter) {
            ::_exit(1);
        }
    }
}

// The counters the child reported, in order: all of them once it is gone, or, with `first`, the
// first one (none if ten seconds pass without one, which fails the test rather than hang it).
std::vector<std::int32_t> ReadReports(int fd, bool first = false) {
    std::vector<std::int32_t> reports;
    pollfd ready{fd, POLLIN, 0};
    std::int32_t counter = 0;
    while ((!first || ::poll(&ready, 1, 10000) == 1) &&
           ::read(fd, &counter, sizeof counter) == sizeof counter) {
        reports.push_back(counter);
        if (first) {
            break;
        }
    }
    return reports;
}

// A process that saves is killed at random moments, hundreds of times: mostly while it saves, now
// and then while it starts. After each kill a new store must find a whole state: the last one Save
// returned, or the one being saved at the kill; never a torn file, never a warning but the one for
// reading the backup, never the defaults once a save had returned.
TEST_F(FilePreferencesStoreTest, KilledWhileSavingItLeavesTheLastSavedStateOrTheNext) {
    constexpr int kKills = 150;             // on each kind of file system
    constexpr int kKillsWhileStarting = 8;  // one in this many
    constexpr int kLongestWaitMicroseconds = 2000;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> wait(0, kLongestWaitMicroseconds);

    for (const bool canSwap : {true, false}) {
        SCOPED_TRACE(canSwap ? "names swapped in one step" : "names changed by renaming");
        ResetFolder();
        std::int32_t known = 0;  // the state on disk before this round (0: nothing saved yet)
        int killedAfterSaving = 0;
        int killedWithASaveUnreported = 0;
        int readFromTheBackup = 0;

        for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
            int pipe[2];
            ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(pipe[0]);
                SaveUntilKilled(_folder, canSwap, pipe[1]);
            }
            ::close(pipe[1]);
            std::vector<std::int32_t> reports;
            if (kill % kKillsWhileStarting != 0) {
                reports = ReadReports(pipe[0], true);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
            const std::vector<std::int32_t> rest = ReadReports(pipe[0]);
            reports.insert(reports.end(), rest.begin(), rest.end());
            ::close(pipe[0]);
            ASSERT_TRUE(kill % kKillsWhileStarting == 0 || !reports.empty()) << "the child never saved";

            SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(reports.size()) +
                         " saves");
            const std::int32_t lastSaved = reports.empty() ? known : reports.back();
            DebugLog log;
            const FilePreferencesStore store(_folder, log, Disk(canSwap, kNoFlush));
            if (lastSaved == 0 && !store.HasKey("Counter")) {
                EXPECT_TRUE(log.Lines().empty()) << LogText(log);
                continue;
            }
            ASSERT_TRUE(store.HasKey("Counter")) << LogText(log);
            const std::int32_t found = store.GetInt("Counter");
            EXPECT_TRUE(found == lastSaved || found == lastSaved + 1) << found << " after " << lastSaved;
            EXPECT_EQ(store.GetInt("Twice"), 2 * found);
            EXPECT_EQ(store.GetInt("Negated"), -found);
            const bool fromBackup = log.Lines().size() == 1 && HasLineWith(log, {"from the backup"});
            EXPECT_TRUE(log.Lines().empty() || fromBackup) << LogText(log);

            killedAfterSaving += reports.empty() ? 0 : 1;
            killedWithASaveUnreported += found == lastSaved + 1 ? 1 : 0;
            readFromTheBackup += fromBackup ? 1 : 0;
            known = found;
        }
        std::printf(
            "%s: %d kills, %d after a save had returned, %d with a save done but not yet "
            "reported, %d read back from the backup; %d states saved in all\n",
            canSwap ? "swapping" : "renaming", kKills, killedAfterSaving, killedWithASaveUnreported,
            readFromTheBackup, known);
    }
}

TEST_F(FilePreferencesStoreTest, DeleteAllEmptiesTheStoreAndTheFile) {
    FilePreferencesStore store(_folder, _log);
    store.SetInt("Level", 4);
    store.SetInt("Gold", 10);
    store.Save();

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Gold", -1), -1);

    FilePreferencesStore reloaded(_folder, _log);
    EXPECT_FALSE(reloaded.HasKey("Level"));
    EXPECT_FALSE(reloaded.HasKey("Gold"));
    EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);
}

}  // namespace
}  // namespace th
