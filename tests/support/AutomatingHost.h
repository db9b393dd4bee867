#pragma once

#include "support/AllocationCounter.h"
#include "support/TestProcessor.h"

#include <span>

namespace Orvanta::Testing
{
/** As JUCE's VST3 wrapper passes on what the host sets: its automation at the start of its process call, on the audio
    thread, and its edits on its message thread. */
inline void writeAsTheHost(juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue(normalised);
    parameter.sendValueChangedMessageToListeners(normalised);
}

/** As a player's hands on the host's MIDI input, for the block of that index: a chord struck every ten blocks and let
   go two blocks before the next, the first chord and the second in turn. */
inline void strikeChords(juce::MidiBuffer& midi, int blockIndex, std::span<const int> first,
                         std::span<const int> second)
{
    constexpr int blocksBetweenChords = 10;
    constexpr int blocksAChordIsHeld = 8;
    const auto keys = (blockIndex / blocksBetweenChords) % 2 == 0 ? first : second;

    if (blockIndex % blocksBetweenChords == 0)
        for (const auto key : keys)
            midi.addEvent(juce::MidiMessage::noteOn(1, key, 0.8f), 3);
    else if (blockIndex % blocksBetweenChords == blocksAChordIsHeld)
        for (const auto key : keys)
            midi.addEvent(juce::MidiMessage::noteOff(1, key), 5);
}

/** A triad, then a chord of four keys. */
inline void strikeChords(juce::MidiBuffer& midi, int blockIndex)
{
    static constexpr int triad[] { 60, 64, 67 }, fourKeys[] { 57, 60, 64, 69 };
    strikeChords(midi, blockIndex, triad, fourKeys);
}

/** A host's audio thread that automates every parameter it sees: before each block one of them, picked at random, to a
    random value. Counts the writes and the blocks that asked that thread for heap memory. Use it on one thread. */
class AutomatingHost final
{
public:
    explicit AutomatingHost(TestProcessor& processorToRun) : processor(processorToRun) { midi.ensureSize(4096); }

    /** Writes one parameter, as the host does at the start of its process call. */
    void automate()
    {
        const auto& parameters = processor->getParameters();
        auto& parameter = *parameters[random.nextInt(parameters.size())];
        const auto value = random.nextFloat();

        if (countAllocations([&] { writeAsTheHost(parameter, value); }) > 0)
            ++allocatingWrites;
    }

    /** Processes one block with what `midi` holds. */
    void processBlock()
    {
        if (countAllocations([&] { processor->processBlock(buffer, midi); }) > 0)
            ++allocatingBlocks;
    }

    /** What the next block brings. */
    juce::MidiBuffer midi;

    int allocatingWrites = 0, allocatingBlocks = 0;

private:
    TestProcessor& processor;
    juce::Random random { 49 };
    juce::AudioBuffer<float> buffer { 2, TestProcessor::defaultBlockSize };
};
} // namespace Orvanta::Testing
