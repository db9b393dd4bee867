/*
 * Measures whether SequencePlayer finds its place equally fast at the start, the middle and the
 * end of 20,000 notes. The player is walked to the place in untimed blocks of one note each, then
 * timed in blocks of 128 samples.
 */
#include "playback/transport/SequencePlayer.h"

#include "support/Target.h"

namespace Orvanta::Playback
{
namespace
{
constexpr int numNotes = 20'000;
constexpr double ticksPerNote = 240.0;
constexpr int samplesPerNote = 6000;
constexpr int blockSize = 128;

void PlayOneBlockFromNote(benchmark::State& state)
{
    const auto sequence = std::make_shared<juce::MidiMessageSequence>();

    for (int note = 0; note < numNotes; ++note)
    {
        sequence->addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), note * ticksPerNote);
        // This note-off shares its tick with the next note-on and is added before it, so each note
        // ends before the same key is struck again.
        sequence->addEvent(juce::MidiMessage::noteOff(1, 60), (note + 1) * ticksPerNote);
    }

    sequence->updateMatchedPairs();

    SequencePlayer player;
    juce::MidiBuffer midi;
    player.setTiming({ .sampleRate = 48000.0 });
    player.setSequence(sequence, 1.0f, {});

    const auto play = [&](int numSamples)
    {
        midi.clear();
        player.renderBlock(midi, numSamples, 0);
    };

    for (int note = 0; note < state.range(0); ++note)
        play(samplesPerNote);

    for (auto _ : state)
        play(blockSize);

    Testing::setTarget(state, "the same all along the sequence");
}

// 40,000 blocks of 128 samples pass about 853 notes, so even the run from note 19,000 ends before
// the sequence does.
BENCHMARK(PlayOneBlockFromNote)->Arg(0)->Arg(10'000)->Arg(19'000)->Iterations(40'000);
} // namespace
} // namespace Orvanta::Playback
