/*
 * Measures what chord analysis costs: the time to analyse a whole file, the CPU time of live
 * detection, and the heap that a long live run gains. The input is made before each timed loop, so
 * making it is not counted. The live case feeds an AudioAnalyser at the pace of real time, while
 * the memory case drives an AnalysisEngine directly, without waiting.
 */
#include "analysis/audio/AnalysisEngine.h"
#include "analysis/audio/AudioAnalyser.h"
#include "analysis/audio/FileAnalysis.h"
#include "analysis/audio/TestAudio.h"
#include "support/Target.h"
#include "support/TemporaryHome.h"

#include <malloc.h>

#include <thread>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
using namespace Orvanta::Testing;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void analyseThreeMinutesOfStereo(benchmark::State& state)
{
    constexpr int repeats = 18;
    const auto file = testHome().getChildFile("chords.wav");
    writeWav(file, sineProgression(sampleRate), sampleRate, 2, repeats);
    AnalysisEngine engine(SilenceGate::Threshold::adaptive);

    for (auto _ : state)
    {
        analyseFile(file, engine, [] { return false; });
        state.counters["chords"] = static_cast<double>(engine.drainChords().size());
    }

    setTarget(state, "under 600 ms");
}

/** Each iteration plays one second in real time, so 10 ms of CPU time are 1% of a core. That includes waking up to
    push each block, which is all that detection off costs. */
void detectLiveForOneSecond(benchmark::State& state, bool detects, const std::vector<int>& pitches)
{
    struct Analyser final : AudioAnalyser
    {
        void chordsDetected(Batch, const MusicTheory::ChordList&) override {}
    } analyser;

    Samples samples;
    appendSines(samples, pitches, 1.0, sampleRate);
    analyser.setSampleRate(sampleRate);
    analyser.setLiveDetectionEnabled(detects);

    for (auto _ : state)
    {
        // Whole blocks only: of 48000 samples, 93 blocks are pushed and the last 384 samples are
        // left out.
        for (std::size_t start = 0; start + blockSize <= samples.size(); start += blockSize)
        {
            auto* channel = samples.data() + start;
            analyser.pushLiveAudio(juce::AudioBuffer<float>(&channel, 1, blockSize));
            // A block of 512 samples at 48 kHz lasts about 10.7 ms.
            std::this_thread::sleep_for(std::chrono::duration<double>(blockSize / sampleRate));
        }
    }

    // Detection off decides before the pitches do: the `off` case is given the same pitches as
    // `chord`, so that the two differ in the switch alone.
    setTarget(state, !detects ? "the pushing alone" : pitches.empty() ? "idle" : "under 10 ms of CPU (1% of a core)");
}

void memoryOverTenLiveMinutes(benchmark::State& state)
{
    const auto samples = sineProgression(sampleRate, 0.0);
    AnalysisEngine engine(SilenceGate::Threshold::fixed);
    engine.setSampleRate(sampleRate);

    const auto heapAfterPlaying = [&](int repeats)
    {
        for (int i = 0; i < repeats; ++i)
        {
            for (std::size_t start = 0; start < samples.size(); start += blockSize)
            {
                // Takes a full block each time, so the samples must come to a whole number of
                // blocks.
                engine.push(std::span(samples).subspan(start, blockSize));
                engine.step();
            }

            engine.drainChords();
        }

        return static_cast<double>(mallinfo2().uordblks);
    };

    // One pass goes first, so that memory taken once at the start does not count as gained.
    const auto before = heapAfterPlaying(1);

    for (auto _ : state)
        state.counters["bytesGained"] = heapAfterPlaying(75) - before;

    setTarget(state, "flat memory");
}

void inRealTime(benchmark::internal::Benchmark* live)
{
    // Process time includes the work of other threads, which the default leaves out. The count is
    // fixed because each iteration takes about a second of real time.
    live->Iterations(3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(analyseThreeMinutesOfStereo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(detectLiveForOneSecond, off, false, { 48, 60, 64, 67 })->Apply(inRealTime);
BENCHMARK_CAPTURE(detectLiveForOneSecond, chord, true, { 48, 60, 64, 67 })->Apply(inRealTime);
BENCHMARK_CAPTURE(detectLiveForOneSecond, silence, true, {})->Apply(inRealTime);
// One iteration only: a second would be compared with the same starting point and so include the
// first one's growth.
BENCHMARK(memoryOverTenLiveMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Core::AudioAnalysis
