/*
 * Measures how quickly live playing answers: a pad press handed straight to the live engine, and a
 * bound key that goes through the whole audio block with eight arpeggiated tracks following the
 * chords. Both build their song before the timed loop, so only the answer itself counts.
 */
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "playback/live/LivePlaybackEngine.h"
#include "state/bind/Model.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

namespace Orvanta::Playback
{
namespace
{
using namespace Testing;
namespace Arpeggio = Core::Sequencer::Arpeggio;

constexpr int blockSize = 128;

/** With the default motion. */
void padPress(benchmark::State& state)
{
    TestProcessor processor;
    const auto clips = processor.addChords({ cMajor });
    processor.set(ParameterIds::globalMotionPower, 1);

    for (auto _ : state)
        processor->getLivePlaybackEngine().playClip(processor.arrangement().getUid(), clips.front(), false);

    setTarget(state, "under 1 ms");
}

/** The whole block of a processor without sounds, in which one bound key takes over from another. */
void boundKeyWithEightTracks(benchmark::State& state)
{
    constexpr int numTracks = 8;
    std::array keys { 48, 50 };

    TestProcessor processor;
    processor.prepare(48000.0, blockSize);
    processor.addChords({ cMajor, gMajor });
    processor.set(ParameterIds::globalMotionPower, 1);
    processor.set(ParameterIds::bindZone, static_cast<int>(Bind::Zone::mainTrack));

    for (int index = 0; index < numTracks; ++index)
    {
        auto& track = processor.addTrack();
        processor.attach<Arpeggio::Transform>(processor.addFollower(track, 0.0, 2 * bar), Arpeggio::PatternType::up);
        processor->getBindModel().bindChildTrack(track.getUid());
    }

    processor.settle();
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // The two keys trade places in each block, so from the second block on, the key released
        // is the one that the block before pressed.
        std::swap(keys[0], keys[1]);
        midi.clear();
        // Both events fall on sample 0, where the buffer keeps them in the order they were added:
        // release first, then press.
        midi.addEvent(juce::MidiMessage::noteOff(1, keys[0]), 0);
        midi.addEvent(juce::MidiMessage::noteOn(1, keys[1], 1.0f), 0);
        processor->processBlock(processor.output, midi);
    }

    // The block's output replaces its input in this buffer, so after the loop it holds what the
    // last block played. The two key events alone would stay below eight.
    if (midi.getNumEvents() < numTracks)
        state.SkipWithError("The tracks did not play.");

    // 128 frames at 48000 Hz last 2667 us.
    setTarget(state, "under 267 us (a tenth of the block)");
}

BENCHMARK(padPress)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(boundKeyWithEightTracks)->Unit(benchmark::kMicrosecond)->Iterations(5000);
} // namespace
} // namespace Orvanta::Playback
