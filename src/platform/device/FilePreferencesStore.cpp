#include "platform/device/FilePreferencesStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/TextFile.h"

namespace th {
namespace {

namespace fs = std::filesystem;

using Outcome = PreferencesReading::Outcome;

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string Quoted(const fs::path& file) {
    return "'" + file.string() + "'";
}

// A main file that is a link (to a file in a synced folder, say) is followed once, at start: saves
// then replace the file it leads to, with the temporary file and the backup beside it, and the link
// stays. A link to anything but a file, or one that goes round in circles, is not followed; reading
// it fails and it is set aside like any damaged file.
fs::path FollowLinks(const fs::path& file) {
    constexpr int kMostLinks = 40;  // the system's own limit
    std::error_code error;
    fs::path target = file;
    for (int links = 0; links < kMostLinks && fs::is_symlink(target, error); ++links) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            return file;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::file_type type = fs::symlink_status(target, error).type();
    if (target == file || (type != fs::file_type::regular && type != fs::file_type::not_found)) {
        return file;
    }
    const fs::path resolved = fs::weakly_canonical(target, error);
    return error ? file : resolved;
}

// Whether a file's last change is later than another's.
bool IsNewer(const FileIdentity& file, const FileIdentity& than) {
    return file.modifiedSeconds != than.modifiedSeconds ? file.modifiedSeconds > than.modifiedSeconds
                                                        : file.modifiedNanoseconds > than.modifiedNanoseconds;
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
fs::path AsideName(const fs::path& file, std::string_view what) {
    const std::string base = file.string() + "." + std::string(what) + "-" + UtcTimestamp();
    fs::path name = base;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(name, error)); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// A corrupt or unreadable file is kept under another name (never deleted, never replaced by a
// save) so nothing that might still be recovered from it is lost.
void SetAside(DebugLog& log, const fs::path& file, const PreferencesReading& reading) {
    const bool corrupt = reading.outcome == Outcome::Corrupt;
    if (!corrupt && reading.outcome != Outcome::Unreadable) {
        return;
    }
    const std::string damage = (corrupt ? " is damaged: " : ": ") + reading.problem;
    const fs::path aside = AsideName(file, corrupt ? "corrupt" : "unreadable");
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        log.Warn("preferences: " + Quoted(file) + damage + ", and it could not be moved aside to " +
                 Quoted(aside) + ": " + ErrnoText());
        return;
    }
    log.Warn("preferences: " + Quoted(file) + damage + "; moved it aside to " + Quoted(aside));
}

// Writes the text over whatever file is at the name (creating one if there is none) and cuts it to
// the text's length; not flushed: the flusher does that once the file is in place. Written over
// rather than emptied first, so the file keeps its place on the disk. A link at the name is
// refused, never written through.
std::optional<std::string> WriteOver(const fs::path& file, std::string_view text, FileDescriptor& fd) {
    fd = FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        return "cannot create " + Quoted(file) + ": " + ErrnoText();
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count =
            ::pwrite(fd.Get(), text.data() + written, text.size() - written, static_cast<off_t>(written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return "cannot write " + Quoted(file) + ": " + (count < 0 ? ErrnoText() : "no progress");
        }
        written += static_cast<std::size_t>(count);
    }
    if (::ftruncate(fd.Get(), static_cast<off_t>(text.size())) != 0) {
        return "cannot write " + Quoted(file) + ": " + ErrnoText();
    }
    return std::nullopt;
}

// For the rare file this store did not write itself: flushed here, on the caller's thread.
bool SyncNow(const FileFlusher::Sync& sync, const FileDescriptor& file, const fs::path& folder) {
    const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return sync(file.Get()) == 0 && folderFd.IsOpen() && sync(folderFd.Get()) == 0;
}

}  // namespace

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A link that leads to nothing (into a synced folder that is not mounted, or to a file the sync
// has not brought yet) is not saved through: a file made there now would meet the real one when it
// comes. The session saves beside the link instead.
PreferencesPlace FindPreferencesPlace(const fs::path& folder) {
    const fs::path link = folder / "preferences.json";
    const fs::path target = FollowLinks(link);
    std::error_code error;
    if (target != link && !fs::exists(fs::symlink_status(target, error))) {
        return {link.string() + ".local", link.string() + ".bak", target};
    }
    return {target, target.string() + ".bak", std::nullopt};
}

// Emscripten's file systems (the page's, and node's under it) cannot swap two names: the store
// then keeps the backup by renaming, as on a file system without the exchange.
int ExchangeFiles(const char* first, const char* second) {
#ifdef __EMSCRIPTEN__
    (void)first;
    (void)second;
    errno = ENOSYS;
    return -1;
#else
    return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
#endif
}

FilePreferencesStore::FilePreferencesStore(fs::path folder, DebugLog& log, PreferencesDisk disk)
    : FilePreferencesStore(FindPreferencesPlace(folder), folder, log, std::move(disk)) {}

FilePreferencesStore::FilePreferencesStore(PreferencesPlace place, fs::path folder, DebugLog& log,
                                           PreferencesDisk disk)
    : _folder(std::move(folder)),
      _mainFile(std::move(place.main)),
      _backupFile(std::move(place.backup)),
      _missingTarget(std::move(place.missingTarget)),
      _localFile(_folder / "preferences.json.local"),
      _spares{Spare{_mainFile.string() + ".tmp"}, Spare{_mainFile.string() + ".tmp2"}},
      _log(log),
      _disk(std::move(disk)),
      _flusher(FolderOf(_mainFile), _disk.sync) {
    try {
        if (CreateFolder()) {
            ClearSpareNames();
            Load();
        }
    } catch (const std::exception& error) {
        _values.clear();
        _log.Warn(std::string("preferences: could not load, starting from defaults: ") + error.what());
    }
}

// Once everything is on the disk no spare can be needed as the backup, so the folder is left with
// the main file and the backup alone.
FilePreferencesStore::~FilePreferencesStore() {
    Flush();
    RemoveSpares();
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
    SaveValues(true);
}

// The backup and the spares go first: they hold the keys being deleted, and a damaged main file
// later on would otherwise bring the backup's back. Saved at once, as the game would otherwise find
// the deleted values again after a crash before its next Save.
void FilePreferencesStore::DeleteAll() {
    _values.clear();
    if (::unlink(_backupFile.c_str()) == 0) {
        _hasGoodFile = _main.has_value();
    } else if (errno != ENOENT) {
        _log.Warn("preferences: could not remove the backup " + Quoted(_backupFile) + " (" + ErrnoText() +
                  "); it still holds the deleted values");
    }
    RemoveSpares();
    SaveValues(false);
}

void FilePreferencesStore::Flush() {
    _flusher.Wait();
    ReportFlushing();
}

void FilePreferencesStore::SaveValues(bool keepPreviousAsBackup) {
    ReportFlushing();
    try {
        WriteAndReplace(keepPreviousAsBackup);
    } catch (const std::exception& error) {
        SaveFailed(error.what());
    }
}

bool FilePreferencesStore::CreateFolder() {
    std::error_code error;
    fs::create_directories(_folder, error);
    if (error) {
        _log.Warn("preferences: cannot create the folder " + Quoted(_folder) + ": " + error.message() +
                  "; values are kept in memory only");
        return false;
    }
    return true;
}

// What is found at the backup's and the spares' names at start: anything but a file (a folder
// someone made, a named pipe) would make every save fail or block, so it is moved aside once, here,
// like a damaged file. A file at a spare's name is what a killed run or a cut-off save left; it
// holds nothing that was saved, and whether a power loss could still bring it back as the backup
// cannot be told, so it is removed rather than written over.
void FilePreferencesStore::ClearSpareNames() {
    for (const fs::path& file : {_backupFile, _spares[0].file, _spares[1].file}) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0) {
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            PreferencesReading stray;
            stray.outcome = Outcome::Unreadable;
            stray.problem = "it is " + DescribeFileType(status.st_mode) + ", not a file";
            SetAside(_log, file, stray);
        } else if (file != _backupFile) {
            ::unlink(file.c_str());
        }
    }
}

// The main file wins when it is good. A missing main file is normal on first run, but it is also
// what a crash between keeping the backup and renaming the new file leaves, so the backup is tried
// then as well, without calling the missing file an error.
void FilePreferencesStore::Load() {
    if (_missingTarget) {
        _log.Notify("preferences: " + Quoted(_folder / "preferences.json") + " links to " +
                    Quoted(*_missingTarget) + ", which is not there; this session saves to " +
                    Quoted(_mainFile) +
                    " instead, and the newer of the two is read once the link leads to a file");
    }
    PreferencesReading main = ReadPreferencesFile(_mainFile);
    SetAside(_log, _mainFile, main);
    if (!_missingTarget && TakeBackLocalFile(main)) {
        return;
    }
    if (main.outcome == Outcome::Good) {
        _values = main.values;
        AdoptMainFile(main);
        return;
    }
    const PreferencesReading backup = ReadPreferencesFile(_backupFile);
    if (backup.outcome == Outcome::Good) {
        _values = backup.values;
        _hasGoodFile = true;
        _log.Warn("preferences: read " + std::to_string(_values.size()) + " values from the backup " +
                  Quoted(_backupFile) + "; the next save writes them back to " + Quoted(_mainFile));
        return;
    }
    SetAside(_log, _backupFile, backup);
    if (main.outcome != Outcome::Missing || backup.outcome != Outcome::Missing) {
        _log.Warn("preferences: no usable file in " + Quoted(FolderOf(_mainFile)) +
                  "; starting from defaults");
    }
}

// What a session saved beside a link that led to nothing comes back once the link leads to a file
// again: the newer of the two is read, and the other kept as the backup. Returns whether it did.
bool FilePreferencesStore::TakeBackLocalFile(PreferencesReading& main) {
    PreferencesReading local = ReadPreferencesFile(_localFile);
    SetAside(_log, _localFile, local);
    if (local.outcome != Outcome::Good) {
        return false;
    }
    const bool mainIsGood = main.outcome == Outcome::Good;
    const bool localIsNewer = !mainIsGood || IsNewer(local.identity, main.identity);
    _values = localIsNewer ? local.values : main.values;
    _hasGoodFile = true;
    if (mainIsGood) {
        AdoptMainFile(main);
    }
    const fs::path& read = localIsNewer ? _localFile : _mainFile;
    const fs::path& other = localIsNewer ? _mainFile : _localFile;
    if (localIsNewer) {
        Flush();  // the main file is on the disk before it becomes the backup
        Save();
    }
    if (localIsNewer ? _saveFailing : !KeepAsBackup(local.values)) {
        return true;  // the local file stays for the next start
    }
    ::unlink(_localFile.c_str());
    _log.Warn("preferences: read " + Quoted(read) + (mainIsGood ? ", newer than " + Quoted(other) : "") +
              (localIsNewer ? "; saved it to " + Quoted(_mainFile) : "") +
              (mainIsGood ? "; kept the older as the backup " + Quoted(_backupFile) : ""));
    return true;
}

// Writes the values as the backup: the file is written beside the others, put on the disk, and
// only then takes the backup's name.
bool FilePreferencesStore::KeepAsBackup(const PreferenceValues& values) {
    const Spare& spare = _spares[0];
    FileDescriptor file;
    std::optional<std::string> failure = WriteOver(spare.file, SerialisePreferences(values), file);
    if (!failure && !SyncNow(_disk.sync, file, FolderOf(_mainFile))) {
        failure = "cannot flush " + Quoted(spare.file) + " to the disk: " + ErrnoText();
    }
    if (!failure) {
        failure = MoveFile(spare.file, _backupFile);
    }
    if (failure) {
        ::unlink(spare.file.c_str());
        _log.Warn("preferences: could not keep " + Quoted(_localFile) + " as the backup (" + *failure +
                  "); it stays where it is");
    }
    return !failure;
}

// A main file found at start may be the last save of a process that was killed before it was
// flushed, so it is flushed like a new one before it may become the backup.
void FilePreferencesStore::AdoptMainFile(PreferencesReading& reading) {
    _main = MainFile{reading.identity, ++_generation};
    _hasGoodFile = true;
    _flusher.Hand(std::move(reading.file), _main->generation);
}

// What must stay true: the backup is always a file that is on the disk (its data flushed, and its
// folder after it), and nothing is ever written into a file that a power loss could bring back as
// the backup. A power loss may take the unflushed main file with it; the backup is then still
// there to read. The steps on the caller's thread:
//   1. the new file is written, complete but not flushed, over a spare: a file that is neither the
//      main file nor the backup, nor can come back as the backup;
//   2. it takes the main name in one step, swapping names with the file there, which becomes a
//      spare (it is not on the disk, or it would be kept in step 3, so writing over it later risks
//      nothing that a power loss would not take anyway); a killed process now finds the new file;
//   3. if the flusher had put that previous main file on the disk, it swaps names with the backup,
//      and the old backup becomes a spare that is not written over until the flusher has put the
//      folder on the disk once more, since until then a power loss could bring it back as the backup;
//   4. the flusher is handed the new file; on its own thread it flushes the file's data, then the
//      folder, and only then reports the generation flushed, which is what steps 1 and 3 of a later
//      save ask. A file handed over while one is being flushed waits; a newer one replaces it.
// Name changes in one folder reach the disk in the order they were made, so after a power loss the
// folder holds the names as of some moment in this sequence, and in every one of those moments the
// file at the backup's name, once there is one, is one whose data is on the disk. Where the file system
// cannot swap names, steps 2 and 3 are renames instead: the previous main file becomes the backup first, then
// the new file takes the main name; a process killed in between leaves only the backup, which is read at the
// next start.
void FilePreferencesStore::WriteAndReplace(bool keepPreviousAsBackup) {
    const std::uint64_t generation = _generation + 1;
    Spare& spare = UsableSpare();
    FileDescriptor file;
    struct stat written {};
    std::optional<std::string> failure = WriteOver(spare.file, SerialisePreferences(_values), file);
    if (!failure && ::fstat(file.Get(), &written) != 0) {
        failure = "cannot inspect " + Quoted(spare.file) + ": " + ErrnoText();
    }
    if (!failure) {
        failure = PutInPlace(spare, PreviousMainFile(keepPreviousAsBackup), generation);
    }
    if (failure) {
        ::unlink(spare.file.c_str());
        SaveFailed(*failure);
        return;
    }
    _generation = generation;
    _main = MainFile{IdentityOf(written), generation};
    _hasGoodFile = true;
    _flusher.Hand(std::move(file), generation);
    if (_saveFailing) {
        _saveFailing = false;
        _log.Write("preferences: saved " + Quoted(_mainFile) + " again");
    }
}

// Only a backup swapped out in step 3 makes a spare unsafe, and step 3 needs everything handed over
// before it on the disk, which makes any earlier such spare safe: one of the two is always usable.
FilePreferencesStore::Spare& FilePreferencesStore::UsableSpare() {
    return _flusher.Flushed() >= _spares[0].safeOnceFlushed ? _spares[0] : _spares[1];
}

// A main file that is not as this store left it (written to or replaced by something else) is
// read again: a damaged one is moved aside, never kept as the backup over a good one, and a good
// one is flushed here before it becomes the backup. Waiting for the flusher first keeps the
// promise of UsableSpare for this rare case.
FilePreferencesStore::Previous FilePreferencesStore::PreviousMainFile(bool keepPreviousAsBackup) {
    struct stat status {};
    if (::lstat(_mainFile.c_str(), &status) != 0) {
        return Previous::None;
    }
    if (!keepPreviousAsBackup) {
        return Previous::Dropped;
    }
    if (_main && IdentityOf(status) == _main->identity) {
        return _flusher.Flushed() >= _main->generation ? Previous::KeptAsBackup : Previous::Replaced;
    }
    _flusher.Wait();
    const PreferencesReading current = ReadPreferencesFile(_mainFile);
    SetAside(_log, _mainFile, current);
    if (current.outcome != Outcome::Good) {
        return Previous::Dropped;  // set aside already, or, where even that failed, not kept
    }
    return SyncNow(_disk.sync, current.file, FolderOf(_mainFile)) ? Previous::KeptAsBackup
                                                                  : Previous::Replaced;
}

// Steps 2 and 3. Returns why the new file could not take the main name, or nothing once it has;
// a backup that cannot be kept after that is reported, but the save stands.
std::optional<std::string> FilePreferencesStore::PutInPlace(Spare& spare, Previous previous,
                                                            std::uint64_t generation) {
    if (previous == Previous::None || previous == Previous::Dropped) {
        return MoveFile(spare.file, _mainFile);
    }
    const SwapOutcome placed = Swap(spare.file, _mainFile);
    if (placed == SwapOutcome::Failed) {
        return "cannot put " + Quoted(spare.file) + " in place of " + Quoted(_mainFile) + ": " + ErrnoText();
    }
    if (placed == SwapOutcome::Unsupported) {
        return previous == Previous::KeptAsBackup ? KeepAsBackupByRenaming(spare)
                                                  : MoveFile(spare.file, _mainFile);
    }
    if (previous != Previous::KeptAsBackup) {
        return std::nullopt;
    }
    if (Swap(spare.file, _backupFile) == SwapOutcome::Swapped) {
        spare.safeOnceFlushed = generation;
    } else if (const auto failure = errno == ENOENT ? MoveFile(spare.file, _backupFile) : ErrnoText()) {
        _log.Warn("preferences: saved " + Quoted(_mainFile) + ", but could not keep the previous file as " +
                  Quoted(_backupFile) + ": " + *failure);
    }
    return std::nullopt;
}

std::optional<std::string> FilePreferencesStore::KeepAsBackupByRenaming(const Spare& spare) {
    if (::rename(_mainFile.c_str(), _backupFile.c_str()) != 0) {
        return "cannot keep " + Quoted(_mainFile) + " as the backup: " + ErrnoText();
    }
    return MoveFile(spare.file, _mainFile);
}

std::optional<std::string> FilePreferencesStore::MoveFile(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return "cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + ErrnoText();
    }
    return std::nullopt;
}

FilePreferencesStore::SwapOutcome FilePreferencesStore::Swap(const fs::path& first, const fs::path& second) {
    if (!_canSwap) {
        return SwapOutcome::Unsupported;
    }
    if (_disk.exchange(first.c_str(), second.c_str()) == 0) {
        return SwapOutcome::Swapped;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        _canSwap = false;
        return SwapOutcome::Unsupported;
    }
    return SwapOutcome::Failed;
}

void FilePreferencesStore::RemoveSpares() {
    for (Spare& spare : _spares) {
        ::unlink(spare.file.c_str());
        spare.safeOnceFlushed = 0;
    }
}

// The game saves on every change of gold, so a full disk would otherwise repeat the same warning
// many times a second; it is logged when saving starts to fail, and again once it works.
void FilePreferencesStore::SaveFailed(const std::string& reason) {
    if (_saveFailing) {
        return;
    }
    _saveFailing = true;
    _log.Warn("preferences: could not save " + Quoted(_mainFile) + " (" + reason + ")" +
              (_hasGoodFile ? "; the last good file is kept"
                            : "; there is no earlier save to fall back on, so the values are kept in "
                              "memory only until a save works"));
}

// The flusher cannot log (the log belongs to the caller's thread), so its outcome is reported
// here, once when flushing starts to fail.
void FilePreferencesStore::ReportFlushing() {
    const std::optional<std::string> failure = _flusher.LastFailure();
    if (failure && !_flushFailing) {
        _log.Warn("preferences: saved " + Quoted(_mainFile) + ", but " + *failure +
                  "; a power loss could take the newest values");
    }
    _flushFailing = failure.has_value();
}

}  // namespace th
