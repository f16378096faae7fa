#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/device/PreferencesStore.h"

namespace th {

// The default store: a versioned, checksummed JSON file in the given folder. Saving replaces the
// file atomically and keeps the previous good one as a backup, so a crash or a full disk leaves the
// old values or the new ones, never a torn file. Damaged files are moved aside (never deleted) and
// reported in the log. No operation throws; problems are logged and the values stay in memory.
class FilePreferencesStore final : public PreferencesStore {
public:
    FilePreferencesStore(std::filesystem::path folder, DebugLog& log);

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void Save() override;
    void DeleteAll() override;

private:
    bool CreateFolder();
    void Load();
    void WriteAndReplace();
    void SaveFailed(const std::string& reason);

    std::filesystem::path _folder;
    std::filesystem::path _mainFile;
    std::filesystem::path _backupFile;
    std::filesystem::path _tempFile;
    DebugLog& _log;
    std::map<std::string, std::int32_t> _values;
    bool _saveFailing = false;  // the last save failed and was reported
};

}  // namespace th
