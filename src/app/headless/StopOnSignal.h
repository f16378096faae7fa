#pragma once

#include <cstdint>
#include <ostream>

namespace th {

// While it lives, SIGINT and SIGTERM ask the run to stop instead of killing the process: the
// frame in progress finishes and the output is flushed, so no state line is lost mid-write.
// Both front ends end their runs through it, alike.
class StopOnSignal {
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    // The signal that asked for the stop; 0 while none has.
    int Signal() const;

    // The exit code of a run that ended after `frames` frames, a signal saying so on `err`.
    // Without a frame limit a signal is the way a run ends (0); with one, the run asked for is
    // incomplete (128 + the signal, as a shell reports a process the signal ended).
    int ExitCode(bool hadFrameLimit, std::uint64_t frames, std::ostream& err) const;

private:
    void (*_previousInterrupt)(int);
    void (*_previousTerminate)(int);
};

}  // namespace th
