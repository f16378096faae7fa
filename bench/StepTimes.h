#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/ThreadCpuTime.h"

namespace th {

// The durations of the steps of one fixed scenario, and the figures the benchmarks report from
// them. A scenario is run once, whatever Google Benchmark's iteration count would be, so that
// its length and its figures do not depend on how fast the machine happened to be.
//
// Each step is timed twice: on the thread's CPU clock, which a neighbour's busy build does not
// lengthen (only its share of the caches does), and on the wall clock, which is what a player
// waits. The figures that budgets are read against are the CPU ones; the wall ones stand beside
// them so that a reader can see how quiet the machine was.
class StepTimes {
public:
    // Runs `step` and keeps how long it took.
    template <class Step>
    void Time(Step&& step) {
        const double cpuBegin = ThreadCpuSeconds();
        const auto wallBegin = std::chrono::steady_clock::now();
        step();
        const auto wallEnd = std::chrono::steady_clock::now();
        Add(ThreadCpuSeconds() - cpuBegin, std::chrono::duration<double>(wallEnd - wallBegin).count());
    }
    void Add(double cpuSeconds, double wallSeconds) {
        _cpu.push_back(cpuSeconds);
        _wall.push_back(wallSeconds);
    }
    // A step timed elsewhere on the CPU clock alone (a part of an engine frame, say).
    void Add(double cpuSeconds) { _cpu.push_back(cpuSeconds); }

    std::size_t Count() const { return _cpu.size(); }
    double CpuSeconds(std::size_t step) const { return _cpu[step]; }
    double TotalCpuSeconds() const {
        double total = 0;
        for (double s : _cpu) {
            total += s;
        }
        return total;
    }
    double MedianMs() const { return PercentileMs(_cpu, 0.5); }
    double P95Ms() const { return PercentileMs(_cpu, 0.95); }
    double P99Ms() const { return PercentileMs(_cpu, 0.99); }
    double WallMedianMs() const { return PercentileMs(_wall, 0.5); }
    double WallP95Ms() const { return PercentileMs(_wall, 0.95); }

    // `median_ms`, `p95_ms` (CPU) and, where the wall clock was read, `wall_median_ms` and
    // `wall_p95_ms`; each name after `prefix`.
    void Report(benchmark::State& state, const std::string& prefix = "") const {
        state.counters[prefix + "median_ms"] = MedianMs();
        state.counters[prefix + "p95_ms"] = P95Ms();
        if (!_wall.empty()) {
            state.counters[prefix + "wall_median_ms"] = WallMedianMs();
            state.counters[prefix + "wall_p95_ms"] = WallP95Ms();
        }
    }

    // The nearest-rank percentile: the smallest step that `fraction` of the steps do not exceed.
    static double PercentileMs(const std::vector<double>& seconds, double fraction) {
        if (seconds.empty()) {
            return 0;
        }
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size()) + 0.999999);
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1] * 1e3;
    }

private:
    std::vector<double> _cpu;
    std::vector<double> _wall;
};

// The ratio of two medians, each of CPU time.
inline double MedianRatio(const StepTimes& engine, const StepTimes& bare) {
    return bare.MedianMs() > 0 ? engine.MedianMs() / bare.MedianMs() : 0;
}

}  // namespace th
