#pragma once

#include "support/Target.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Orvanta::Testing
{
/** The median time of `runs` calls of `step`, in milliseconds. */
inline double medianMilliseconds(int runs, const std::function<void()>& step)
{
    std::vector<double> times;

    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

/** Measures a cost at several sizes of a song in one run: `measure` builds the song of that size and returns its
    figure in milliseconds. Each figure becomes a counter named by its size, and "ratio" is the largest size's figure
    over the smallest's, which holds on any machine. */
inline void reportAtSizes(benchmark::State& state, const std::vector<int>& sizes,
                          const std::function<double(int)>& measure, const std::string& target)
{
    std::vector<double> figures;

    for (auto _ : state)
    {
        figures.clear();

        for (const auto size : sizes)
            figures.push_back(measure(size));
    }

    for (std::size_t index = 0; index < sizes.size(); ++index)
        state.counters["ms_at_" + std::to_string(sizes[index])] = figures[index];

    state.counters["ratio"] = figures.front() > 0.0 ? figures.back() / figures.front() : 0.0;
    setTarget(state, target);
}
} // namespace Orvanta::Testing
