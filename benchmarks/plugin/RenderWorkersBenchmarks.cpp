#include "plugin/export/RenderWorkers.h"
#include "support/NarrowedAffinity.h"
#include "support/Target.h"

#include <array>
#include <chrono>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

constexpr int numBusyCores = 2;
constexpr int numTasks = 4;
constexpr int numBlocks = 2000;

/** Some microseconds of arithmetic, each step waiting for the one before, as a track's block keeps a core busy. */
float renderBlockOfATrack(float start)
{
    constexpr int numSteps = 4000;
    auto value = start;

    for (int step = 0; step < numSteps; ++step)
        value = value * 0.999f + 0.001f;

    return value;
}

/** The microseconds that a block of four tracks takes on the given threads, all of them on two cores. */
double microsecondsPerBlock(int numThreads)
{
    return onCores(numBusyCores,
                   [numThreads]
                   {
                       RenderWorkers workers(numThreads);
                       std::array<float, numTasks> tracks {};
                       const std::function<void(int)> renderTrack = [&](int index)
                       {
                           auto& track = tracks[static_cast<size_t>(index)];
                           track = renderBlockOfATrack(track);
                       };

                       const auto started = std::chrono::steady_clock::now();

                       for (int block = 0; block < numBlocks; ++block)
                           workers.runTasks(numTasks, renderTrack);

                       const std::chrono::duration<double, std::micro> elapsed =
                           std::chrono::steady_clock::now() - started;
                       benchmark::DoNotOptimize(tracks);
                       return elapsed.count() / numBlocks;
                   });
}

/** More render threads than cores, as where other programs keep the machine busy: a thread that waits for the next
    block must not keep the thread that would start it from their core. */
void RenderWorkersOnBusyCores(benchmark::State& state)
{
    if (coresOfThisThread() < numBusyCores)
    {
        state.SkipWithError("The machine has a single core.");
        return;
    }

    for (auto _ : state)
    {
        const auto alone = microsecondsPerBlock(1);
        const auto crowded = microsecondsPerBlock(numTasks);
        state.counters["us_per_block_1_thread"] = alone;
        state.counters["us_per_block_4_threads"] = crowded;
        state.counters["4_threads_over_1"] = crowded / alone;
    }

    setTarget(state, "4 threads on 2 cores render a block sooner than 1 thread (a ratio under 1)");
}

BENCHMARK(RenderWorkersOnBusyCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
