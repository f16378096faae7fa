/*
 * Reads a descriptor to its end in blocks, checking the limit before each append. Success, read
 * errors and oversize input all close the descriptor, and a failure discards the partial text.
 */
#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace th {

namespace {

std::string Unreadable(int error) {
    switch (error) {
        case ENOENT:
            return "cannot read the file (no such file)";
        case EISDIR:
            return "cannot read the file (it is a folder)";
        default:
            return std::string("cannot read the file (") + std::strerror(error) + ")";
    }
}

std::string Size(std::size_t bytes) {
    constexpr std::size_t kMiB = 1 << 20;
    // Only whole multiples are shown in MiB: 2097152 gives "2 MiB", while 1500 gives "1500 bytes".
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = Unreadable(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            problem = Unreadable(errno);
            break;
        }
        if (count == 0) {
            ::close(fd);
            return text;
        }
        // The text never exceeds the limit, so this subtraction cannot wrap, as adding the sizes
        // might. A file of exactly maxBytes is accepted.
        if (static_cast<std::size_t>(count) > maxBytes - text.size()) {
            problem = "the file is too large (more than " + Size(maxBytes) + ")";
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return std::nullopt;
}

}  // namespace th
