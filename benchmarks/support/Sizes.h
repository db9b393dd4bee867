#pragma once

#include <benchmark/benchmark.h>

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
} // namespace Orvanta::Testing
