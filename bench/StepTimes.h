#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace th {

// The durations of the steps of one fixed scenario, and the figures the benchmarks report from
// them. A scenario is run once, whatever Google Benchmark's iteration count would be, so that
// its length and its figures do not depend on how fast the machine happened to be.
class StepTimes {
public:
    using Clock = std::chrono::steady_clock;

    // Runs `step` and keeps how long it took.
    template <class Step>
    void Time(Step&& step) {
        const Clock::time_point begin = Clock::now();
        step();
        _seconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }

    double TotalSeconds() const {
        double total = 0;
        for (double s : _seconds) {
            total += s;
        }
        return total;
    }
    double MedianMs() const { return PercentileMs(0.5); }
    double P95Ms() const { return PercentileMs(0.95); }

    // The nearest-rank percentile: the smallest step that `fraction` of the steps do not exceed.
    double PercentileMs(double fraction) const {
        if (_seconds.empty()) {
            return 0;
        }
        std::vector<double> sorted = _seconds;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()) + 0.999999);
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1] * 1e3;
    }

private:
    std::vector<double> _seconds;
};

}  // namespace th
