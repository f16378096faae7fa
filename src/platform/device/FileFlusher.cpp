#include "platform/device/FileFlusher.h"

#include <fcntl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace th {

FileFlusher::FileFlusher(std::filesystem::path folder, Sync sync)
    : _folder(std::move(folder)), _sync(std::move(sync)) {
#ifndef __EMSCRIPTEN__
    try {
        _thread = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit): Hand flushes at once instead.
    }
#endif
    // The web build has no threads at all (they would need SharedArrayBuffer): Hand flushes at
    // once, which on the page's file system in memory costs little; the page then writes the
    // folder back to IndexedDB between frames.
}

FileFlusher::~FileFlusher() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void FileFlusher::Hand(FileDescriptor file, std::uint64_t generation) {
    Job job{std::move(file), generation};
    if (!_thread.joinable()) {
        std::optional<std::string> failure = FlushToDisk(job);
        const std::lock_guard lock(_mutex);
        Record(job, std::move(failure));
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _waiting = std::move(job);  // closes a file that was still waiting: it has been replaced
    }
    _wake.notify_one();
}

void FileFlusher::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_waiting && !_busy; });
}

std::uint64_t FileFlusher::Flushed() const {
    const std::lock_guard lock(_mutex);
    return _flushed;
}

std::optional<std::string> FileFlusher::LastFailure() const {
    const std::lock_guard lock(_mutex);
    return _failure;
}

// Everything that waits is flushed before the thread stops, so a store being shut down still
// gets its last save onto the disk.
void FileFlusher::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _waiting || _stopping; });
        if (!_waiting) {
            return;
        }
        Job job = std::move(*_waiting);
        _waiting.reset();
        _busy = true;
        lock.unlock();
        std::optional<std::string> failure = FlushToDisk(job);
        lock.lock();
        _busy = false;
        Record(job, std::move(failure));
        _idle.notify_all();
    }
}

// The data first, then the folder: only then does the file's name in the folder survive a power
// loss with the data behind it.
std::optional<std::string> FileFlusher::FlushToDisk(Job& job) const {
    const auto failed = [](const std::string& what) {
        return "cannot flush " + what + " to the disk: " + std::strerror(errno);
    };
    if (_sync(job.file.Get()) != 0) {
        return failed("the file");
    }
    job.file.Close();
    const FileDescriptor folder(::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen() || _sync(folder.Get()) != 0) {
        return failed("the folder '" + _folder.string() + "'");
    }
#ifdef __EMSCRIPTEN__
    // The page's disk is IndexedDB: it writes the whole folder back there in one transaction as
    // soon as this frame is over, so what it stores is always the folder between two saves.
    EM_ASM({
        if (Module.persistFiles)
            Module.persistFiles();
    });
#endif
    return std::nullopt;
}

// Called with the lock held, in the same hold that ends the job's flush, so Wait never returns
// before the outcome is visible.
void FileFlusher::Record(const Job& job, std::optional<std::string> failure) {
    if (!failure) {
        _flushed = job.generation;
    }
    _failure = std::move(failure);
}

}  // namespace th
