#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Orvanta::Testing
{
/** What a case measured at one size of the song. */
struct AtSize
{
    std::string size;
    double value = 0.0;
};

/** Reports a figure at each of a case's sizes, smallest first, as counters named after both ("step_ms_15min"), and
    how it grew between the two largest ("step_ms_120min_over_60min"): a cost that follows the song grows by the
    same factor as the song, one that follows what is in view not at all. */
inline void reportFigureAtSizes(benchmark::State& state, const std::string& figure, const std::vector<AtSize>& figures)
{
    for (const auto& [size, value] : figures)
        state.counters[figure + "_" + size] = value;

    if (figures.size() < 2)
        return;

    const auto& largest = figures.back();
    const auto& before = figures[figures.size() - 2];

    if (before.value != 0.0)
        state.counters[figure + "_" + largest.size + "_over_" + before.size] = largest.value / before.value;
}

/** The middle one of some figures, which a run disturbed by the rest of the machine does not move. */
inline double median(std::vector<double> figures)
{
    if (figures.empty())
        return 0.0;

    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

/** The milliseconds since then, by the steady clock. */
inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/** Adds the time of each of `runs` calls of `step` to `times`, in milliseconds. */
inline void timeRuns(int runs, const std::function<void()>& step, std::vector<double>& times)
{
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(millisecondsSince(start));
    }
}

/** The median time of `runs` calls of `step`, in milliseconds. */
inline double medianMilliseconds(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    timeRuns(runs, step, times);
    return median(std::move(times));
}
} // namespace Orvanta::Testing
