#include "plugin/DataFolders.h"
#include "support/Target.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <malloc.h>

#include <chrono>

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

/** Eight tracks of eight voices of the default piano, a chord a bar, at 48000 Hz in blocks of 128 frames. */
class EightTrackSong
{
public:
    explicit EightTrackSong(int numBars)
    {
        constexpr int numTracks = 8;
        constexpr int numVoices = 8;

        getSoundsFolder().getParentDirectory().createDirectory();
        juce::File(ORVANTA_SOUNDS_FOLDER).createSymbolicLink(getSoundsFolder(), true);
        processor.emplace();
        processor->prepare(48000.0, 128);

        for (int track = 0; track < numTracks; ++track)
        {
            PlayedNotes notes;

            for (int note = 0; note < numBars * numVoices; ++note)
                notes.push_back({ note / numVoices * bar, 36 + track + 5 * (note % numVoices), bar });

            processor->addPhrase(processor->addTrack(), 0.0, numBars * bar, notes);
        }

        isSounding = processor->waitForSound(*processor->arrangement().getTracks().back());
    }

    ~EightTrackSong()
    {
        processor.reset();
        getSoundsFolder().deleteFile();
    }

    std::optional<TestProcessor> processor;
    bool isSounding = false;
};

void exportOfOneMinute(benchmark::State& state)
{
    EightTrackSong song(30);

    if (!song.isSounding)
        state.SkipWithError("The tracks are silent.");

    for (auto _ : state)
    {
        bool isWritten = false;
        (*song.processor)
            ->startAudioExport(
                { .file = testHome().getChildFile("song.wav"), .renderThreads = static_cast<int>(state.range(0)) },
                [&](float progress) { isWritten = progress >= 1.0f; });

        if (!pumpUntil([&] { return isWritten; }))
        {
            state.SkipWithError("The export did not finish.");
            break;
        }
    }

    setTarget(state, state.range(0) == 0 ? "under 1.5 s (40 times real time)" : "one thread: for comparison");
}

/** Of a ten-minute song, once a fifth of it is rendered, and once all of it is and the file is being written. */
void destroyingDuringAnExport(benchmark::State& state)
{
    // Once all is rendered the progress stands at 99 % while the file is written.
    const auto progressWanted = static_cast<float>(state.range(0)) / 100.0f;

    for (auto _ : state)
    {
        std::optional<EightTrackSong> song(300);
        float progress = 0.0f;
        (*song->processor)
            ->startAudioExport({ .file = testHome().getChildFile("song.wav") }, [&](float value) { progress = value; });

        if (!song->isSounding || !pumpUntil([&] { return progress >= progressWanted; }))
        {
            state.SkipWithError("The export did not get under way.");
            break;
        }

        if (progress >= 1.0f)
        {
            state.SkipWithError("The file was written before the processor went away.");
            break;
        }

        const auto started = std::chrono::steady_clock::now();
        song->processor.reset();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        song.reset();
    }

    setTarget(state, "under 200 ms");
}

BENCHMARK(firstInstance)
    ->ArgName("cache")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(secondInstance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(exportOfOneMinute)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(destroyingDuringAnExport)
    ->ArgName("percent")
    ->Arg(20)
    ->Arg(99)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
} // namespace
} // namespace Orvanta::Plugin
