#pragma once

namespace th {

// When the state lines of a run fall due: on the first frame whose run time reaches each
// multiple of the interval, at most one line a frame. Both front ends keep to it, so an
// interval within one frame means a line every frame in both, and a huge one a single line.
class DumpSchedule {
public:
    explicit DumpSchedule(double interval) : _interval(interval) {}

    // Whether a line is due at `runTime` seconds (0: the state before the first frame).
    bool IsDue(double runTime);

private:
    double _interval;
    double _next = 0;  // the run time at which the next line falls due
};

}  // namespace th
