#pragma once

#include "support/Sizes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Orvanta::Testing
{
/** A case's figures, a struct of them, measured at each of its sizes of song within the case's run. */
template <typename Figures>
class FiguresAtSizes final
{
public:
    /** Measures the figures at each size, smallest first, with `measure(size)`, once each time the case runs. */
    template <typename Measure>
    FiguresAtSizes(benchmark::State& run, std::vector<int> songSizes, Measure&& measure)
        : state(run), sizes(std::move(songSizes))
    {
        for (auto _ : run)
        {
            figures.clear();

            for (const auto size : sizes)
                figures.push_back(measure(size));
        }
    }

    /** Reports one of the figures at each size, as `reportFigureAtSizes` does, and how it grew between the smallest
        size and the largest ("save_ms_4096_over_256"). */
    void report(const std::string& name, double Figures::*figure) const
    {
        std::vector<AtSize> atSizes;

        for (std::size_t index = 0; index < sizes.size(); ++index)
            atSizes.push_back({ std::to_string(sizes[index]), figures[index].*figure });

        reportFigureAtSizes(state, name, atSizes);
        state.counters[name + "_" + atSizes.back().size + "_over_" + atSizes.front().size] =
            atSizes.back().value / std::max(1e-9, atSizes.front().value);
    }

private:
    benchmark::State& state;
    std::vector<int> sizes;
    std::vector<Figures> figures;
};
} // namespace Orvanta::Testing
