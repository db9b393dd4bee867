#include "plugin/DataFolders.h"
#include "support/Target.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <malloc.h>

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
    setTarget(state, "under 3 s (20 times real time)");
}

BENCHMARK(secondInstance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(exportOfOneMinute)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
} // namespace
} // namespace Orvanta::Plugin
