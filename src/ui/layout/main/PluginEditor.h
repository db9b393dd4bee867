#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;

/** The window of one instance. Message thread only. */
class PluginEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = 1292;
    static constexpr int logicalHeight = 855;

    explicit PluginEditor(PluginAudioProcessor& owner);

    void paint(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};
} // namespace Orvanta::Plugin
