#include "plugin/DataFolders.h"
#include "support/Target.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <malloc.h>

#include <optional>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

double megabytesOnTheHeap()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1.0e6;
}

/** The seconds that the program took to build the first processor of its process; none when it failed. */
std::optional<double> buildFirstProcessor()
{
    juce::ChildProcess program;

    if (!program.start(ORVANTA_FIRST_PROCESSOR, juce::ChildProcess::wantStdOut))
        return {};

    const auto printed = juce::StringArray::fromLines(program.readAllProcessOutput().trim());

    if (!program.waitForProcessToFinish(60'000) || program.getExitCode() != 0 || printed.isEmpty())
        return {};

    return printed[printed.size() - 1].getDoubleValue();
}

/** In a home without sounds, in a process of its own: with the cache of the pattern library that an earlier
    processor wrote, or without it. */
void firstInstance(benchmark::State& state)
{
    const auto withCache = state.range(0) != 0;
    getCacheFile().deleteRecursively();

    if (withCache && !buildFirstProcessor())
        state.SkipWithError("The processor program failed.");

    for (auto _ : state)
    {
        if (!withCache)
            getCacheFile().deleteRecursively();

        const auto seconds = buildFirstProcessor();

        if (!seconds)
        {
            state.SkipWithError("The processor program failed.");
            break;
        }

        state.SetIterationTime(*seconds);
    }

    getCacheFile().deleteRecursively();
    setTarget(state, withCache ? "under 400 ms" : "under 1.5 s");
}

/** In a home without sounds. */
void secondInstance(benchmark::State& state)
{
    const PluginAudioProcessor first;

    for (auto _ : state)
    {
        const auto before = megabytesOnTheHeap();
        auto second = std::make_unique<PluginAudioProcessor>();

        state.PauseTiming();
        state.counters["MB"] = megabytesOnTheHeap() - before;
        second.reset();
        state.ResumeTiming();
    }

    setTarget(state, "under 50 ms and 40 MB");
}

/** Eight tracks of eight voices of the default piano, in blocks of 128 frames. */
void exportOfOneMinute(benchmark::State& state)
{
    constexpr int numTracks = 8;
    constexpr int numVoices = 8;
    constexpr int numBars = 30;

    getSoundsFolder().getParentDirectory().createDirectory();
    juce::File(ORVANTA_SOUNDS_FOLDER).createSymbolicLink(getSoundsFolder(), true);

    TestProcessor processor;
    processor.prepare(48000.0, 128);

    for (int track = 0; track < numTracks; ++track)
    {
        PlayedNotes notes;

        for (int note = 0; note < numBars * numVoices; ++note)
            notes.push_back({ note / numVoices * bar, 36 + track + 5 * (note % numVoices), bar });

        processor.addPhrase(processor.addTrack(), 0.0, numBars * bar, notes);
    }

    if (!processor.waitForSound(*processor.arrangement().getTracks().back()))
        state.SkipWithError("The tracks are silent.");

    for (auto _ : state)
    {
        bool isWritten = false;
        processor->startAudioExport({ .file = testHome().getChildFile("song.wav") },
                                    [&](float progress) { isWritten = progress >= 1.0f; });

        if (!pumpUntil([&] { return isWritten; }))
        {
            state.SkipWithError("The export did not finish.");
            break;
        }
    }

    getSoundsFolder().deleteFile();
    setTarget(state, "under 1.5 s (40 times real time)");
}

BENCHMARK(firstInstance)
    ->ArgName("cache")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(secondInstance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(exportOfOneMinute)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
} // namespace
} // namespace Orvanta::Plugin
