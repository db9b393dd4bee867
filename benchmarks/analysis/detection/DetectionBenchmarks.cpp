#include "analysis/audio/TestAudio.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

#include <thread>

namespace Orvanta::Plugin
{
namespace
{
using namespace Orvanta::Testing;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

/** Hears the side-chain in real time, block by block. */
class SideChain
{
public:
    explicit SideChain(bool detects)
    {
        processor.prepare(sampleRate, blockSize);
        processor.settle();
        processor.set(ParameterIds::recordingModes, 1);
        processor.set(ParameterIds::detectRecording, detects ? 1 : 0);
    }

    void play(Samples& samples, bool inRealTime)
    {
        for (std::size_t start = 0; start + blockSize <= samples.size(); start += blockSize)
        {
            std::array<float*, 2> channels { samples.data() + start, samples.data() + start };
            processor.audioInput.setDataToReferTo(channels.data(), 2, blockSize);
            processor.runBlock();

            if (inRealTime)
                std::this_thread::sleep_for(std::chrono::duration<double>(blockSize / sampleRate));
        }
    }

    TestProcessor processor { RunBy::standalone, TestProcessor::Start::unprepared };
};

/** One second in real time per iteration, so 10 ms of CPU time are 1% of a core. Compare with detection off: the
    difference is what detection costs, on the audio thread and the analysis thread together. */
void sideChainForOneSecond(benchmark::State& state, bool detects, const std::vector<int>& pitches)
{
    SideChain sideChain(detects);
    Samples samples;
    appendSines(samples, pitches, 1.0, sampleRate);

    for (auto _ : state)
        sideChain.play(samples, true);

    setTarget(state, !detects ? "the processor alone" : pitches.empty() ? "idle" : "1% of a core above it");
}

void inRealTime(benchmark::internal::Benchmark* live)
{
    live->Iterations(3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(sideChainForOneSecond, off, false, { 48, 60, 64, 67 })->Apply(inRealTime);
BENCHMARK_CAPTURE(sideChainForOneSecond, chord, true, { 48, 60, 64, 67 })->Apply(inRealTime);
BENCHMARK_CAPTURE(sideChainForOneSecond, silence, true, {})->Apply(inRealTime);
} // namespace
} // namespace Orvanta::Plugin
