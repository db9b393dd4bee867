/*
 * Times shareBuiltInExpressions() with a new temporary cache file on each iteration, and with one
 * cache that the same call has already been through before the timing.
 */
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"

#include <benchmark/benchmark.h>

namespace Orvanta::Core::Data
{
namespace
{
void ImportExpressionLibrary(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Each iteration gets a file name of its own, so none meets what an earlier one left.
        const juce::TemporaryFile file;
        benchmark::DoNotOptimize(shareBuiltInExpressions({ file.getFile(), "1" }));
    }
}

void ReadExpressionLibraryFromCache(benchmark::State& state)
{
    const juce::TemporaryFile file;
    const ExpressionSetsCache cache(file.getFile(), "1");
    shareBuiltInExpressions(cache);

    for (auto _ : state)
        benchmark::DoNotOptimize(shareBuiltInExpressions(cache));
}

BENCHMARK(ImportExpressionLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadExpressionLibraryFromCache)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Core::Data
