/*
 * Opens regular files for reading, appending or writing and reads them up to a byte limit, wording
 * each failure for the user. The three public openers share Open, which checks the name with stat,
 * opens it and checks the descriptor again with fstat. A failure comes back as an empty optional
 * with the problem filled in. ReadTextFile joins opening and reading, and passes on only the
 * problem's text.
 */
#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace th {

namespace {

using Kind = ReadProblem::Kind;

enum class Use { Read, Append, Write };

// Fills in the problem and gives the empty result in one step, so a caller can return both with
// one statement.
std::optional<OpenedFile> Refused(ReadProblem& problem, Kind kind, std::string text) {
    problem = {kind, std::move(text)};
    return std::nullopt;
}

std::optional<OpenedFile> Unusable(ReadProblem& problem, Use use, const std::string& why) {
    const char* verb = use == Use::Read ? "read" : "write";
    return Refused(problem, Kind::Unreadable, std::string("cannot ") + verb + " the file (" + why + ")");
}

// Where a link at the name leads, when it leads to nothing: worth telling apart from no file at
// all, as its owner expects a file there (a save in a synced folder that is not mounted, say).
std::optional<std::string> DanglingLinkTarget(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself, where stat would follow it and find nothing.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return std::nullopt;
    }
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    // readlink adds no terminator, so the string is built from the returned length. If it fails,
    // the result still holds a value, so the caller goes on treating the name as a link.
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// Turns an errno from stat or open into a problem. Only ENOENT can become Missing, and only after
// a dangling link is ruled out. The error is passed by value because the lstat on the way may
// overwrite errno.
std::optional<OpenedFile> Failed(const std::string& path, Use use, int error, ReadProblem& problem) {
    if (error == ELOOP) {
        return Unusable(problem, use, "it is a loop of symbolic links");
    }
    if (error != ENOENT) {
        return Unusable(problem, use, std::strerror(error));
    }
    if (const std::optional<std::string> target = DanglingLinkTarget(path)) {
        return Unusable(problem, use, "it is a symbolic link to '" + *target + "', and nothing is there");
    }
    const char* verb = use == Use::Read ? "read" : "write";
    return Refused(problem, Kind::Missing, std::string("cannot ") + verb + " the file (no such file)");
}

bool IsNotAFile(const struct stat& status, Use use, ReadProblem& problem) {
    if (S_ISREG(status.st_mode)) {
        return false;
    }
    // Called only to fill in the problem; its empty result is not needed here.
    Unusable(problem, use, "it is " + DescribeFileType(status.st_mode));
    return true;
}

// Looked at before it is opened, so that a device is never opened at all (opening some has
// effects of its own); looked at again once open, since the name may have changed in between.
// Opened without blocking: a named pipe put there in between would otherwise hold the game up.
std::optional<OpenedFile> Open(const std::string& path, Use use, ReadProblem& problem) {
    OpenedFile file;
    // Append opens for reading too, so the same descriptor can also read what the file holds.
    const int access = use == Use::Read ? O_RDONLY : use == Use::Append ? O_RDWR | O_APPEND : O_WRONLY;
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC closes the
    // descriptor when another program is executed.
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | access;
    if (::stat(path.c_str(), &file.status) == 0) {
        if (IsNotAFile(file.status, use, problem)) {
            return std::nullopt;
        }
        file.fd = FileDescriptor(::open(path.c_str(), flags));
    } else if (errno == ENOENT && use != Use::Read && !DanglingLinkTarget(path)) {
        // O_EXCL and O_NOFOLLOW make this fail if anything, even a link, has appeared at the name
        // since stat looked.
        file.fd = FileDescriptor(::open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0644));
    } else {
        return Failed(path, use, errno, problem);
    }
    if (!file.fd.IsOpen()) {
        return Failed(path, use, errno, problem);
    }
    if (::fstat(file.fd.Get(), &file.status) != 0) {
        return Unusable(problem, use, std::strerror(errno));
    }
    if (IsNotAFile(file.status, use, problem)) {
        return std::nullopt;
    }
    // Emptied only now that fstat has shown a regular file; O_TRUNC in the open flags would have
    // acted before that check.
    if (use == Use::Write && ::ftruncate(file.fd.Get(), 0) != 0) {
        return Unusable(problem, use, std::strerror(errno));
    }
    return file;
}

}  // namespace

std::optional<OpenedFile> OpenFileToRead(const std::string& path, ReadProblem& problem) {
    return Open(path, Use::Read, problem);
}

std::optional<OpenedFile> OpenFileToAppend(const std::string& path, ReadProblem& problem) {
    return Open(path, Use::Append, problem);
}

std::optional<OpenedFile> OpenFileToWrite(const std::string& path, ReadProblem& problem) {
    return Open(path, Use::Write, problem);
}

std::optional<std::string> ReadOpenedFile(const OpenedFile& file, std::size_t maxBytes,
                                          ReadProblem& problem) {
    // Zero stands for a size that is not known and leaves it out of the text: "the file is too
    // large (more than 16 MiB)".
    const auto tooLarge = [&](std::size_t bytes) {
        problem = {Kind::TooLarge, "the file is too large (" + (bytes ? ByteCount(bytes) + ", " : "") +
                                       "more than " + ByteCount(maxBytes) + ")"};
        return std::nullopt;
    };
    const auto size = static_cast<std::size_t>(file.status.st_size);
    if (size > maxBytes) {
        return tooLarge(size);
    }
    std::string text;
    // Reserved after the limit check, so at most maxBytes is asked for. The size only saves
    // reallocations: the loop reads to the end whatever stat said.
    text.reserve(size);
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(file.fd.Get(), buffer, sizeof buffer);
        // A signal came before any data was read, so trying again loses nothing.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            problem = {Kind::Unreadable, std::string("cannot read the file (") + std::strerror(errno) + ")"};
            return std::nullopt;
        }
        if (count == 0) {
            return text;
        }
        // The text never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, 2 more are taken and 3 are refused.
        if (static_cast<std::size_t>(count) > maxBytes - text.size()) {
            return tooLarge(0);  // it grew while it was read
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& problem) {
    ReadProblem why;
    std::optional<OpenedFile> file = OpenFileToRead(path, why);
    std::optional<std::string> text = file ? ReadOpenedFile(*file, maxBytes, why) : std::nullopt;
    // On success the caller's problem is left as it was.
    if (!text) {
        problem = why.text;
    }
    return text;
}

std::string DescribeFileType(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    // Matches only a mode from lstat, since stat and fstat report what a link leads to.
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return S_ISREG(mode) ? "a file" : "something other than a file";
}

// A unit is used only when it divides evenly: 1048576 gives "1 MiB", 1572864 gives "1536 KiB" and
// 1500 gives "1500 bytes".
std::string ByteCount(std::size_t bytes) {
    constexpr std::size_t kKiB = 1 << 10;
    constexpr std::size_t kMiB = 1 << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return std::to_string(bytes / kMiB) + " MiB";
    }
    if (bytes >= kKiB && bytes % kKiB == 0) {
        return std::to_string(bytes / kKiB) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

}  // namespace th
