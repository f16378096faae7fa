/*
 * Hands out raw memory blocks by size class and keeps returned ones in per-thread lists for the
 * next request of that class. A size of zero or above 1024 bytes goes straight to operator new and
 * delete. A block must come back with a size of the class it was taken with, since nothing in it
 * records that.
 */
#include "platform/core/SequenceFrames.h"

#include <array>
#include <new>
#include <vector>

namespace th {

namespace {

// Frames are kept in classes of 64 bytes up to 1 KB; larger ones (rare) go to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 16;

// Rounds up to a class index: 1 to 64 bytes give 0, 65 gives 1 and 1024 gives 15. Zero wraps round
// to a huge index.
std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes - 1;
}

class FrameStore {
public:
    FrameStore() = default;
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;
    ~FrameStore() {
        for (std::vector<void*>& frames : _free) {
            for (void* frame : frames) {
                ::operator delete(frame);
            }
        }
    }

    void* Take(std::size_t size) {
        std::vector<void*>& frames = _free[ClassOf(size)];
        if (frames.empty()) {
            // Allocated at the full class size, so a block first taken for 65 bytes can later
            // serve 128.
            return ::operator new((ClassOf(size) + 1) * kClassBytes);
        }
        void* frame = frames.back();
        frames.pop_back();
        return frame;
    }

    void GiveBack(void* frame, std::size_t size) noexcept {
        std::vector<void*>& frames = _free[ClassOf(size)];
        try {
            frames.push_back(frame);
        } catch (...) {
            ::operator delete(frame);  // no room to keep it: the heap has it back
        }
    }

private:
    std::array<std::vector<void*>, kClasses> _free;
};

FrameStore& Store() {
    thread_local FrameStore store;
    return store;
}

}  // namespace

void* TakeSequenceFrame(std::size_t size) {
    if (size == 0 || ClassOf(size) >= kClasses) {
        return ::operator new(size);
    }
    return Store().Take(size);
}

void GiveBackSequenceFrame(void* frame, std::size_t size) noexcept {
    if (size == 0 || ClassOf(size) >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Store().GiveBack(frame, size);
}

}  // namespace th
