#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "platform/core/DebugLog.h"
#include "platform/core/FileDescriptor.h"
#include "platform/device/PreferencesStore.h"

namespace th {

// A run's hold on its save folder: an exclusive lock, so that a second instance cannot tear the
// saves of the first; where preferences.json links to a file elsewhere, on that file's folder too. The system
// lets go of it when the process ends, however it ends, so a killed run leaves no stale lock behind.
class SaveFolderLock {
public:
    // Takes the lock, or says in `error` why not (naming the folder and the process that holds it).
    bool Take(const std::filesystem::path& folder, std::string& error);

private:
    FileDescriptor _folder;
    FileDescriptor _besideSaves;
};

// The run's preferences: kept in the save folder, or, when the options turn saving off, in memory
// only, read from nowhere and written nowhere.
std::unique_ptr<PreferencesStore> OpenPreferences(const AppOptions& options, DebugLog& log);

// Where the run's analytics events are stored: the save folder, or none when saving is off.
std::filesystem::path AnalyticsFolder(const AppOptions& options);

}  // namespace th
