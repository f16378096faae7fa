#include "platform/device/FilePreferencesStore.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace th {
namespace {

using Json = nlohmann::ordered_json;
using Values = std::map<std::string, std::int32_t>;

constexpr int kFormatVersion = 1;
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string Quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

Json ValuesObject(const Values& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object;
}

// The checksum covers the values as one canonical text: compact JSON with the keys sorted, which is
// what std::map iteration gives. Load recomputes it from the parsed values, so the layout of the
// file itself (indentation, key order) does not matter.
std::string CanonicalValues(const Values& values) {
    return ValuesObject(values).dump();
}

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

std::string Serialise(const Values& values) {
    Json document = Json::object();
    document["version"] = kFormatVersion;
    document["values"] = ValuesObject(values);
    document["checksum"] = Fnv1a64Hex(CanonicalValues(values));
    return document.dump(4) + "\n";
}

bool IsValidUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

bool IsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= std::numeric_limits<std::int32_t>::min() &&
               number <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

struct FileReading {
    enum class Outcome { Good, Missing, Unreadable, Corrupt };
    Outcome outcome = Outcome::Missing;
    std::string problem;  // why the file is unreadable or corrupt
    Values values;
};

FileReading Unreadable(std::string problem) {
    return {FileReading::Outcome::Unreadable, std::move(problem), {}};
}
FileReading Corrupt(std::string problem) {
    return {FileReading::Outcome::Corrupt, std::move(problem), {}};
}

FileReading ParsePreferences(const std::string& text) {
    if (text.empty()) {
        return Corrupt("the file is empty");
    }
    Json document;
    // Not only parse_error: a number too large for any type (1e999) is reported as out_of_range,
    // and a file that is refused must still be set aside and the backup tried.
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        return Corrupt(std::string("not valid JSON: ") + error.what());
    }
    if (!document.is_object()) {
        return Corrupt("the top level is not an object");
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        return Corrupt("no format version");
    }
    if (*version != kFormatVersion) {
        return Corrupt("unsupported format version " + version->dump());
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        return Corrupt("no values object");
    }
    FileReading reading{FileReading::Outcome::Good, {}, {}};
    for (const auto& [key, value] : values->items()) {
        if (!IsInt32(value)) {
            return Corrupt("the value of " + Json(key).dump() + " is not a 32-bit integer: " + value.dump());
        }
        reading.values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    const auto checksum = document.find("checksum");
    if (checksum == document.end() || !checksum->is_string()) {
        return Corrupt("no checksum");
    }
    const std::string expected = Fnv1a64Hex(CanonicalValues(reading.values));
    if (checksum->get<std::string>() != expected) {
        return Corrupt("checksum mismatch (file says " + checksum->dump() + ", the values give \"" +
                       expected + "\")");
    }
    return reading;
}

FileReading ReadPreferencesFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? FileReading{} : Unreadable(ErrnoText());
    }
    std::string text;
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const std::string problem = ErrnoText();
            ::close(fd);
            return Unreadable(problem);
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        // Our files hold a handful of keys; anything this large was put there by something else.
        if (text.size() > kMaxFileBytes) {
            ::close(fd);
            return Corrupt("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        }
    }
    ::close(fd);
    return ParsePreferences(text);
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name that says what was wrong with the file and when it was found; never one that already
// exists, so an earlier damaged file is not lost.
std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view what) {
    const std::string base = file.string() + "." + std::string(what) + "-" + UtcTimestamp();
    std::filesystem::path name = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// A corrupt or unreadable file is kept under another name (never deleted, never replaced by a
// save) so nothing that might still be recovered from it is lost.
void SetAside(DebugLog& log, const std::filesystem::path& file, const FileReading& reading) {
    const bool corrupt = reading.outcome == FileReading::Outcome::Corrupt;
    if (!corrupt && reading.outcome != FileReading::Outcome::Unreadable) {
        return;
    }
    const std::string damage =
        corrupt ? "is damaged (" + reading.problem + ")" : "cannot be read (" + reading.problem + ")";
    const std::filesystem::path aside = AsideName(file, corrupt ? "corrupt" : "unreadable");
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        log.Warn("preferences: " + Quoted(file) + " " + damage + " and could not be moved aside to " +
                 Quoted(aside) + ": " + ErrnoText());
        return;
    }
    log.Warn("preferences: " + Quoted(file) + " " + damage + "; moved it aside to " + Quoted(aside));
}

// Returns why the file could not be written in full and flushed to disk, or nothing on success.
std::optional<std::string> WriteDurably(const std::filesystem::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot create " + Quoted(file) + ": " + ErrnoText();
    }
    std::optional<std::string> failure;
    std::size_t written = 0;
    while (!failure && written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failure = "cannot write " + Quoted(file) + ": " + (count < 0 ? ErrnoText() : "no progress");
        } else {
            written += static_cast<std::size_t>(count);
        }
    }
    if (!failure && ::fsync(fd) != 0) {
        failure = "cannot flush " + Quoted(file) + ": " + ErrnoText();
    }
    if (::close(fd) != 0 && !failure) {
        failure = "cannot close " + Quoted(file) + ": " + ErrnoText();
    }
    return failure;
}

std::optional<std::string> SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open " + Quoted(folder) + ": " + ErrnoText();
    }
    std::optional<std::string> failure;
    if (::fsync(fd) != 0) {
        failure = "cannot flush " + Quoted(folder) + ": " + ErrnoText();
    }
    ::close(fd);
    return failure;
}

}  // namespace

FilePreferencesStore::FilePreferencesStore(std::filesystem::path folder, DebugLog& log)
    : _folder(std::move(folder)),
      _mainFile(_folder / "preferences.json"),
      _backupFile(_folder / "preferences.json.bak"),
      _tempFile(_folder / "preferences.json.tmp"),
      _log(log) {
    try {
        if (CreateFolder()) {
            Load();
        }
    } catch (const std::exception& error) {
        _values.clear();
        _log.Warn(std::string("preferences: could not load, starting from defaults: ") + error.what());
    }
}

bool FilePreferencesStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

std::int32_t FilePreferencesStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void FilePreferencesStore::SetInt(const std::string& key, std::int32_t value) {
    // Refused here rather than failing every later Save: the file is JSON, which holds only UTF-8.
    if (!IsValidUtf8(key)) {
        _log.Warn("preferences: refused a key that is not valid UTF-8");
        return;
    }
    _values[key] = value;
}

void FilePreferencesStore::Save() {
    try {
        WriteAndReplace();
    } catch (const std::exception& error) {
        SaveFailed(error.what());
    }
}

void FilePreferencesStore::DeleteAll() {
    _values.clear();
    // Saved at once: if the game crashed before its next Save, the deleted values would come back.
    Save();
}

bool FilePreferencesStore::CreateFolder() {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        _log.Warn("preferences: cannot create the folder " + Quoted(_folder) + ": " + error.message() +
                  "; values are kept in memory only");
        return false;
    }
    return true;
}

// The main file wins when it is good. A missing main file is normal on first run, but it is also
// what a crash between keeping the backup and renaming the new file leaves, so the backup is tried
// then as well, without calling the missing file an error.
void FilePreferencesStore::Load() {
    const FileReading main = ReadPreferencesFile(_mainFile);
    if (main.outcome == FileReading::Outcome::Good) {
        _values = main.values;
        return;
    }
    SetAside(_log, _mainFile, main);
    const FileReading backup = ReadPreferencesFile(_backupFile);
    if (backup.outcome == FileReading::Outcome::Good) {
        _values = backup.values;
        _log.Warn("preferences: read " + std::to_string(_values.size()) + " values from the backup " +
                  Quoted(_backupFile) + "; the next save writes them back to " + Quoted(_mainFile));
        return;
    }
    SetAside(_log, _backupFile, backup);
    if (main.outcome != FileReading::Outcome::Missing || backup.outcome != FileReading::Outcome::Missing) {
        _log.Warn("preferences: no usable file in " + Quoted(_folder) + "; starting from defaults");
    }
}

// Order matters: the new file is complete on disk before anything is renamed, and the current file
// becomes the backup only if it is good, so a damaged file never replaces a good backup (it is moved
// aside like one found by Load). A crash after the first rename leaves only the backup, which Load
// falls back to.
void FilePreferencesStore::WriteAndReplace() {
    if (const auto failure = WriteDurably(_tempFile, Serialise(_values))) {
        ::unlink(_tempFile.c_str());
        SaveFailed(*failure);
        return;
    }
    const FileReading current = ReadPreferencesFile(_mainFile);
    SetAside(_log, _mainFile, current);
    if (current.outcome == FileReading::Outcome::Good &&
        ::rename(_mainFile.c_str(), _backupFile.c_str()) != 0) {
        const std::string failure = "cannot keep " + Quoted(_mainFile) + " as the backup: " + ErrnoText();
        ::unlink(_tempFile.c_str());
        SaveFailed(failure);
        return;
    }
    if (::rename(_tempFile.c_str(), _mainFile.c_str()) != 0) {
        const std::string failure = "cannot rename " + Quoted(_tempFile) + " into place: " + ErrnoText();
        ::unlink(_tempFile.c_str());
        SaveFailed(failure);
        return;
    }
    if (const auto failure = SyncFolder(_folder)) {
        _log.Warn("preferences: saved, but the folder may not be on disk yet: " + *failure);
    }
    if (_saveFailing) {
        _saveFailing = false;
        _log.Write("preferences: saved " + Quoted(_mainFile) + " again");
    }
}

// The game saves on every change of gold, so a full disk would otherwise repeat the same warning
// many times a second; it is logged when saving starts to fail, and again once it works.
void FilePreferencesStore::SaveFailed(const std::string& reason) {
    if (_saveFailing) {
        return;
    }
    _saveFailing = true;
    _log.Warn("preferences: could not save " + Quoted(_mainFile) + " (" + reason +
              "); the last good file is kept");
}

}  // namespace th
