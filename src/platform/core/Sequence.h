#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"
#include "platform/core/SequenceFrames.h"

namespace th {

// What a suspended sequence waits for.
struct WaitState {
    enum class Kind : std::uint8_t { Frame, Seconds, UnscaledSeconds, Until };
    Kind kind = Kind::Frame;
    float seconds = 0;
    std::function<bool()> condition;
};

// A timed sequence: a coroutine that belongs to a component. Write it as a member returning
// Sequence and co_await one of the waits below; start it with Component::StartSequence.
class Sequence {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return TakeSequenceFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            GiveBackSequenceFrame(frame, size);
        }

        WaitState wait;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (_handle) {
            _handle.destroy();
        }
    }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Sequence(Handle handle) : _handle(handle) {}
    Handle _handle;
};

struct SequenceHandle {
    std::uint64_t id = 0;  // 0: no sequence
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;
};

namespace Wait {

struct Awaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which the game time gathered since the wait began reaches
// `seconds` (the time scale applies); zero or less resumes on the next frame.
inline Awaiter Seconds(float seconds) {
    return {{WaitState::Kind::Seconds, seconds, {}}};
}
// The same in unscaled time: runs on while the time scale is 0 (fades, restarts, pointers).
inline Awaiter UnscaledSeconds(float seconds) {
    return {{WaitState::Kind::UnscaledSeconds, seconds, {}}};
}
// Resumes on the next frame.
inline Awaiter Frame() {
    return {{WaitState::Kind::Frame, 0, {}}};
}
// Tested once per frame, after the per-frame steps, from the next frame on.
inline Awaiter Until(std::function<bool()> condition) {
    return {{WaitState::Kind::Until, 0, std::move(condition)}};
}

}  // namespace Wait

}  // namespace th
