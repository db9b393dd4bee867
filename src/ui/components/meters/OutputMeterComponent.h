#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

/** The stereo peak meter of the header: the left channel on top, the right below, from -60 to +6 dB. It polls the
    processor 60 times a second while a bar shows a level, less often while both are empty, and repaints only when a
    level changed. */
class OutputMeterComponent final : public juce::Component, public juce::Timer, public juce::SettableTooltipClient
{
public:
    explicit OutputMeterComponent(Plugin::PluginAudioProcessor& processor);
    ~OutputMeterComponent() override;

    /** How much of a bar a linear peak level fills, 0 to 1. */
    static float proportionOf(float level);

    juce::Rectangle<float> getTopBar() const { return topBar; }
    juce::Rectangle<float> getBottomBar() const { return bottomBar; }

    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    juce::Rectangle<float> topBar, bottomBar;
    static inline const juce::NormalisableRange<float> range { -60.0f, 6.0f, 0.01f, 1.0f };
};

} // namespace Orvanta::UI::Components
