#pragma once

#include <unistd.h>

#include <utility>

namespace th {

// An open POSIX file descriptor, closed once when its owner lets go of it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            _fd = std::exchange(other._fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    bool IsOpen() const { return _fd >= 0; }
    int Get() const { return _fd; }

    // close()'s result, for callers that must know the last write reached the file.
    int Close() { return _fd < 0 ? 0 : ::close(std::exchange(_fd, -1)); }

private:
    int _fd = -1;
};

}  // namespace th
