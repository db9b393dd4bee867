/*
 * Fills in the pure virtual methods of `juce::AudioProcessor` with empty or constant answers, so
 * that an instance can be made without audio, state or an editor behind it.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Testing
{
/** A processor that does nothing, for the classes that only need one to exist. */
class BareProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Bare"; }
    // Leaves both buffers as they came, so input audio passes through unchanged.
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioProcessor::processBlock;
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    bool hasEditor() const override { return false; }
    // Agrees with `hasEditor`, which says there is none to create.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }

    // One program rather than none, because some hosts cope badly with a count of 0.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    const juce::String getProgramName(int) override { return {}; }
    void setCurrentProgram(int) override {}
    void changeProgramName(int, const juce::String&) override {}
};
} // namespace Orvanta::Testing
