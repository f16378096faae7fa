#include "app/headless/DumpSchedule.h"

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// A run time that falls short of a multiple only through rounding (a float step added up
// frame by frame) still reaches it.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

bool DumpSchedule::IsDue(double runTime) {
    const double reached = runTime * (1 + kRoundingSlack);
    if (reached < _next) {
        return false;
    }
    // Straight to the multiple after this one: counting up to it an interval at a time takes
    // minutes for a tiny interval, and never ends once the interval is below the precision of
    // the run time. Past that precision the next line is due as soon as the run time moves on.
    const double multiples = std::floor(reached / _interval) + 1;
    const double later = std::nextafter(reached, INFINITY);
    _next = std::isfinite(multiples) ? std::max(multiples * _interval, later) : later;
    return true;
}

}  // namespace th
