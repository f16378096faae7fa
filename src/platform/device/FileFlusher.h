#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/FileDescriptor.h"

namespace th {

// Forces files onto the disk on a thread of its own, so whoever wrote them never waits for the
// disk. Each file is handed over with a generation, a number that rises with every hand-over; the
// generation counts as flushed once the file's data and then its folder (the name it was renamed
// to) are on the disk. A file handed over while an earlier one still waits takes its place: the
// waiting one has been replaced on disk already, so flushing it would only cost time.
class FileFlusher {
public:
    // How a file or a folder is forced onto the disk: fsync, except in tests that hold it back to
    // see what happens meanwhile. Returns 0, or -1 with errno set.
    using Sync = std::function<int(int fd)>;

    FileFlusher(std::filesystem::path folder, Sync sync);
    ~FileFlusher();  // finishes what was handed over
    FileFlusher(const FileFlusher&) = delete;
    FileFlusher& operator=(const FileFlusher&) = delete;

    // `file` lives in the folder; `generation` is higher than any handed over before.
    void Hand(FileDescriptor file, std::uint64_t generation);
    // Returns once everything handed over so far is flushed, or has failed to be.
    void Wait();
    // The newest generation known to be on the disk (0 before any).
    std::uint64_t Flushed() const;
    // Why the last flush failed, or nothing when it worked.
    std::optional<std::string> LastFailure() const;

private:
    struct Job {
        FileDescriptor file;
        std::uint64_t generation = 0;
    };

    void Work();
    std::optional<std::string> FlushToDisk(Job& job) const;
    void Record(const Job& job, std::optional<std::string> failure);

    const std::filesystem::path _folder;
    const Sync _sync;
    mutable std::mutex _mutex;
    std::condition_variable _wake;  // a job waits, or the flusher is stopping
    std::condition_variable _idle;  // a job has finished
    std::optional<Job> _waiting;
    bool _busy = false;  // a job is being flushed outside the lock
    bool _stopping = false;
    std::uint64_t _flushed = 0;
    std::optional<std::string> _failure;
    std::thread _thread;  // last: it starts once everything above is built
};

}  // namespace th
