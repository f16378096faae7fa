#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/device/FilePreferencesStore.h"
#include "platform/device/PreferencesStore.h"

namespace th {
namespace {

namespace fs = std::filesystem;

// Game tests run on the double, so what it keeps after DeleteAll must be what the file store keeps,
// or a test could pass on progress the game would not find after a restart.
TEST(MemoryPreferencesStore, DeleteAllKeepsWhatTheFileStoreKeeps) {
    const fs::path folder =
        fs::temp_directory_path() / ("th-memory-preferences-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    DebugLog log;
    MemoryPreferencesStore memory;
    {
        FilePreferencesStore file(folder, log);
        for (PreferencesStore* store :
             {static_cast<PreferencesStore*>(&memory), static_cast<PreferencesStore*>(&file)}) {
            store->SetInt("Level", 4);
            store->SetInt("Money", 10);
            store->Save();
            store->DeleteAll();
            store->SetInt("isRestart", 1);  // changed after the delete, never saved
        }
    }
    std::map<std::string, std::int32_t> afterRestart;
    const FilePreferencesStore reloaded(folder, log);
    for (const char* key : {"Level", "Money", "isRestart"}) {
        if (reloaded.HasKey(key)) {
            afterRestart[key] = reloaded.GetInt(key);
        }
    }
    EXPECT_EQ(memory.Saved(), afterRestart);
    EXPECT_TRUE(log.Lines().empty());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace th
