#include "platform/device/FilePreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DebugLog.h"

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

// Makes writes past the given size fail (EFBIG) instead of raising SIGXFSZ, until destroyed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, _previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = SIG_DFL;
};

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

    FilePreferencesStore reloaded(_folder, _log);
    EXPECT_EQ(reloaded.GetInt("Level"), 4);
    EXPECT_EQ(ReadText(Main()), previous);
    EXPECT_TRUE(_log.Lines().empty()) << LogText(_log);

    reloaded.SetInt("Level", 6);
    reloaded.Save();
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
        {"far too large", std::string(2 << 20, ' '), "larger than"},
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
    EXPECT_TRUE(HasLineWith(_log, {"warning: ", Main().string(), "cannot be read", aside[0].string()}))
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
