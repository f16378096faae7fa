#include "app/headless/SaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/device/FilePreferencesStore.h"

namespace th {

namespace {

const char* const kLockFile = "timberhold.lock";

// The process that wrote its id into the lock file, as "process N", or something vaguer while the
// holder has not written it yet.
std::string Holder(int fd) {
    // The parse is bounded by the bytes read, so an empty file or a failed read (-1) gives an
    // empty range and the vaguer text.
    char text[32] = {};
    const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    const auto [end, problem] = std::from_chars(text, text + (count > 0 ? count : 0), pid);
    return problem == std::errc() && pid > 0 && end != text ? "process " + std::to_string(pid)
                                                            : "a process that is still starting";
}

// The lock of one folder, or why not.
std::optional<FileDescriptor> LockFolder(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path file = folder / kLockFile;
    FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.IsOpen() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
                    ? "the save folder " + folder.string() + " is in use by another timberhold (" +
                          Holder(fd.Get()) + "); close that one, or add --no-save to play without saving"
                    : "cannot lock the save folder " + folder.string() + " (" + file.string() +
                          "): " + std::strerror(errno) + "; add --no-save to play without saving";
        return std::nullopt;
    }
    // The id only serves the message of a second instance, which is vaguer without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool written = ::ftruncate(fd.Get(), 0) == 0 &&
                         ::pwrite(fd.Get(), pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)written;
    return fd;
}

bool IsSameFolder(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error);
}

}  // namespace

// A save file that a link leads to elsewhere is locked beside it as well: two data folders whose
// links lead to one file would otherwise both write it.
bool SaveFolderLock::Take(const std::filesystem::path& folder, std::string& error) {
    std::optional<FileDescriptor> own = LockFolder(folder, error);
    if (!own) {
        return false;
    }
    const std::filesystem::path saves = FolderOf(FindPreferencesPlace(folder).main);
    std::optional<FileDescriptor> beside;
    if (!IsSameFolder(saves, folder) && !(beside = LockFolder(saves, error))) {
        return false;
    }
    _folder = std::move(*own);
    _besideSaves = beside ? std::move(*beside) : FileDescriptor();
    return true;
}

std::unique_ptr<PreferencesStore> OpenPreferences(const AppOptions& options, DebugLog& log) {
    if (options.noSave) {
        return std::make_unique<MemoryPreferencesStore>();
    }
    return std::make_unique<FilePreferencesStore>(options.dataDir, log);
}

std::filesystem::path AnalyticsFolder(const AppOptions& options) {
    return options.noSave ? std::filesystem::path() : std::filesystem::path(options.dataDir);
}

}  // namespace th
