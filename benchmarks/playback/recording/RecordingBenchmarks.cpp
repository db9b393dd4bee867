/*
 * Measures whether a MIDI capture grows slower as it grows longer: adding one second of blocks
 * after 0, 5 and 10 minutes, and taking the segments of ten minutes. Both benchmarks start from a
 * RunningCapture, whose constructor fills the capture before the timed loop begins. Blocks and
 * reads alternate second by second, in the filling as in the first benchmark's loop.
 */
#include "playback/recording/MidiCaptureBuffer.h"

#include "support/Target.h"

namespace Orvanta
{
namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 128;
constexpr int blocksPerSecond = sampleRate / blockSize;
constexpr int secondsPerMinute = 60;

/** A capture of 25 notes a second, as a busy arrangement plays them. */
class RunningCapture final
{
public:
    explicit RunningCapture(std::int64_t minutes)
    {
        note.addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), 0);
        note.addEvent(juce::MidiMessage::noteOff(1, 60), blockSize / 2);
        capture.setSampleRate(sampleRate);
        capture.setActive(true);

        for (int second = 0; second < minutes * secondsPerMinute; ++second)
        {
            playOneSecond();
            readLog();
        }
    }

    void playOneSecond()
    {
        // 375 blocks over 25 notes gives 15, so blocks 0, 15, 30 and so on up to 360 carry a note,
        // and the others are empty.
        constexpr int blocksPerNote = blocksPerSecond / 25;

        for (int block = 0; block < blocksPerSecond; ++block)
            capture.addBlock(block % blocksPerNote == 0 ? note : nothing, blockSize);
    }

    /** The message thread's share of the work. */
    void readLog() { capture.getCapturedSequence(); }

    MidiCaptureBuffer capture;

private:
    juce::MidiBuffer note, nothing;
};

void CaptureOneSecondAtMinute(benchmark::State& state)
{
    RunningCapture running(state.range(0));

    for (auto _ : state)
    {
        running.playOneSecond();

        // Only adding the blocks is timed, but the read still has to follow each second, as it did
        // during the filling.
        state.PauseTiming();
        running.readLog();
        state.ResumeTiming();
    }

    Testing::setTarget(state, "the same at every minute");
}

void CopyATenMinuteCaptureForDrawing(benchmark::State& state)
{
    RunningCapture running(10);

    for (auto _ : state)
        benchmark::DoNotOptimize(running.capture.takeSegments());
}

// Sixty iterations capture a minute of their own, so the run from minute 5 ends at minute 6.
BENCHMARK(CaptureOneSecondAtMinute)
    ->Arg(0)
    ->Arg(5)
    ->Arg(10)
    ->Iterations(secondsPerMinute)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyATenMinuteCaptureForDrawing)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta
