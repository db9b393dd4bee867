#include "plugin/PluginAudioProcessor.h"

namespace Orvanta::Plugin
{
namespace
{
bool isMonoOrStereo(const juce::AudioChannelSet& channels)
{
    return channels == juce::AudioChannelSet::mono() || channels == juce::AudioChannelSet::stereo();
}
} // namespace

PluginAudioProcessor::PluginAudioProcessor(Variant variantToBe)
    : AudioProcessor(BusesProperties()
                         .withOutput("Output", juce::AudioChannelSet::stereo())
                         .withInput("Sidechain", juce::AudioChannelSet::stereo())),
      variant(variantToBe)
{
}

const juce::String PluginAudioProcessor::getName() const
{
    return variant == Variant::instrument ? "Orvanta 3" : "Orvanta 3 Audio";
}

bool PluginAudioProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto input = layout.getMainInputChannelSet();
    const auto isInputAccepted = isMonoOrStereo(input) || (variant == Variant::instrument && input.isDisabled());
    return isInputAccepted && isMonoOrStereo(layout.getMainOutputChannelSet());
}

void PluginAudioProcessor::processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    audio.clear();
    midi.clear();
}
} // namespace Orvanta::Plugin
