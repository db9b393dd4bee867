#pragma once

#include "plugin/Variant.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Plugin
{
/** The root object of one instance, which hosts and the standalone program talk to.
    Made and destroyed on the message thread; prepareToPlay and processBlock run on the audio thread. */
class PluginAudioProcessor final : public juce::AudioProcessor
{
public:
    explicit PluginAudioProcessor(Variant variantToBe = Variant::instrument);

    const juce::String getName() const override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return variant == Variant::instrument; }
    double getTailLengthSeconds() const override { return 0.0; }

    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // Presets are our own affair, but some hosts misbehave with fewer than one program.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    const Variant variant;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginAudioProcessor)
};
} // namespace Orvanta::Plugin
