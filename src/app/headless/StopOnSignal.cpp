/*
 * Stores the latest SIGINT or SIGTERM in a global that the run can poll, and puts the earlier
 * handlers back on destruction.
 */
#include "app/headless/StopOnSignal.h"

#include <csignal>

namespace th {

namespace {

// A handler may portably write a global of this type, so it only stores the number.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void RequestStop(int signal) {
    gStopSignal = signal;
}

}  // namespace

StopOnSignal::StopOnSignal() {
    // Cleared before the handlers go in, so a signal that arrives right after is kept.
    gStopSignal = 0;
    _previousInterrupt = std::signal(SIGINT, RequestStop);
    _previousTerminate = std::signal(SIGTERM, RequestStop);
}

StopOnSignal::~StopOnSignal() {
    std::signal(SIGINT, _previousInterrupt);
    std::signal(SIGTERM, _previousTerminate);
}

int StopOnSignal::Signal() const {
    return gStopSignal;
}

int StopOnSignal::ExitCode(bool hadFrameLimit, std::uint64_t frames, std::ostream& err) const {
    const int signal = Signal();
    if (signal == 0) {
        return 0;
    }
    err << "timberhold: stopped by signal " << signal << " after " << frames << " frames\n";
    // SIGINT is 2, so a limited run then returns 130.
    return hadFrameLimit ? 128 + signal : 0;
}

}  // namespace th
