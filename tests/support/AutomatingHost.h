#pragma once

#include "support/AllocationCounter.h"
#include "support/TestProcessor.h"

namespace Orvanta::Testing
{
/** As JUCE's VST3 wrapper passes on what the host sets: its automation at the start of its process call, on the audio
    thread, and its edits on its message thread. */
inline void writeAsTheHost(juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue(normalised);
    parameter.sendValueChangedMessageToListeners(normalised);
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
