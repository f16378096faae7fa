#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/device/FileFlusher.h"
#include "platform/device/PreferencesFile.h"
#include "platform/device/PreferencesStore.h"

namespace th {

// Swaps the files at two names in one step (renameat2 with RENAME_EXCHANGE): 0, or -1 with errno
// set (EINVAL where the file system cannot, as FAT and NFS cannot).
int ExchangeFiles(const char* first, const char* second);

// Where the saves of a data folder go, decided once at start: preferences.json in it, or the file
// a link there leads to, with the backup beside that file. While the link leads to nothing (a
// synced folder not mounted yet), to preferences.json.local beside the link, with the folder's
// own preferences.json.bak as the backup.
struct PreferencesPlace {
    std::filesystem::path main;
    std::filesystem::path backup;
    std::optional<std::filesystem::path> missingTarget;  // where the link leads, when it leads nowhere
};
PreferencesPlace FindPreferencesPlace(const std::filesystem::path& folder);

// The folder of a file (".", for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);

// How the store reaches the disk: the system's calls, unless a test holds a flush back or acts
// like a file system that cannot swap two names.
struct PreferencesDisk {
    FileFlusher::Sync sync = ::fsync;
    std::function<int(const char* first, const char* second)> exchange = ExchangeFiles;
};

// The default store: a versioned, checksummed JSON file in the given folder. Saving replaces the
// file atomically and keeps the previous good one as a backup, so a crash or a full disk leaves the
// old values or the new ones, never a torn file. Damaged files are moved aside (never deleted) and
// reported in the log. No operation throws; problems are logged and the values stay in memory.
//
// A save costs the caller no wait for the disk: the new file is in place when Save returns, so a
// killed process loses nothing saved, and a thread of the store flushes it to the disk afterwards,
// against power loss. One store per folder at a time: the game locks its data folder for that.
class FilePreferencesStore final : public PreferencesStore {
public:
    FilePreferencesStore(std::filesystem::path folder, DebugLog& log, PreferencesDisk disk = {});
    ~FilePreferencesStore() override;  // waits until the last save is on the disk

    bool HasKey(const std::string& key) const override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void Save() override;
    void DeleteAll() override;
    void Flush() override;

private:
    FilePreferencesStore(PreferencesPlace place, std::filesystem::path folder, DebugLog& log,
                         PreferencesDisk disk);

    // The file at the main name, as this store last wrote or read it.
    struct MainFile {
        FileIdentity identity;
        std::uint64_t generation = 0;  // as handed to the flusher
    };
    // A name for writing the next file under. The file there, if any, is an old one kept only so
    // its space can be written over instead of freed and claimed anew, which is most of what a
    // save would cost the caller.
    struct Spare {
        std::filesystem::path file;
        std::uint64_t safeOnceFlushed = 0;  // written over only once this generation is on the disk
    };
    // What becomes of the file at the main name when the new one takes its place.
    enum class Previous { None, Dropped, Replaced, KeptAsBackup };
    enum class SwapOutcome { Swapped, Unsupported, Failed };

    bool CreateFolder();
    void ClearSpareNames();
    void Load();
    void AdoptMainFile(PreferencesReading& reading);
    bool TakeBackLocalFile(PreferencesReading& main);
    bool KeepAsBackup(const PreferenceValues& values);
    void SaveValues(bool keepPreviousAsBackup);
    void WriteAndReplace(bool keepPreviousAsBackup);
    Spare& UsableSpare();
    Previous PreviousMainFile(bool keepPreviousAsBackup);
    std::optional<std::string> PutInPlace(Spare& spare, Previous previous, std::uint64_t generation);
    std::optional<std::string> KeepAsBackupByRenaming(const Spare& spare);
    std::optional<std::string> MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);
    SwapOutcome Swap(const std::filesystem::path& first, const std::filesystem::path& second);
    void RemoveSpares();
    void SaveFailed(const std::string& reason);
    void ReportFlushing();

    std::filesystem::path _folder;
    std::filesystem::path _mainFile;  // where a link at the main name leads, followed once at start
    std::filesystem::path _backupFile;
    std::optional<std::filesystem::path> _missingTarget;  // where the link at the main name leads, if nowhere
    std::filesystem::path _localFile;  // saved to while a link at the main name led to nothing
    std::array<Spare, 2> _spares;
    DebugLog& _log;
    PreferencesDisk _disk;
    PreferenceValues _values;
    std::optional<MainFile> _main;
    std::uint64_t _generation = 0;
    bool _canSwap = true;        // until the file system says it cannot
    bool _hasGoodFile = false;   // a good file was read or written, so a failed save keeps one
    bool _saveFailing = false;   // the last save failed and was reported
    bool _flushFailing = false;  // the last flush failed and was reported
    FileFlusher _flusher;
};

}  // namespace th
