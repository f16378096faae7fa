#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/FileDescriptor.h"

namespace th {

using PreferenceValues = std::map<std::string, std::int32_t>;

// Which file a name led to, and its size and time of last change: while these stay the same, the
// file has been neither replaced nor written to.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status);

struct PreferencesReading {
    enum class Outcome { Good, Missing, Unreadable, Corrupt };
    Outcome outcome = Outcome::Missing;
    std::string problem;  // why the file is unreadable or corrupt
    PreferenceValues values;
    FileDescriptor file;    // when good: the file that was read, still open
    FileIdentity identity;  // when good
};

// The file's text: a format version, the values and a checksum over them.
std::string SerialisePreferences(const PreferenceValues& values);

// Never blocks and never throws for what it finds: only a regular file is read (a named pipe
// or a device is reported unreadable), and only up to a size no real file reaches (a larger
// one is reported damaged).
PreferencesReading ReadPreferencesFile(const std::filesystem::path& file);

// Whether the key can be stored at all: the file is JSON, which holds only UTF-8.
bool IsValidUtf8(const std::string& text);

}  // namespace th
