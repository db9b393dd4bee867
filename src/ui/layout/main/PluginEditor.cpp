#include "ui/layout/main/PluginEditor.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

namespace Orvanta::Plugin
{
// Defined here so that the processor's own files include no view.
juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    return new PluginEditor(*this);
}

PluginEditor::PluginEditor(PluginAudioProcessor& owner) : AudioProcessorEditor(owner)
{
    setOpaque(true);
    setSize(logicalWidth, logicalHeight);
}

void PluginEditor::paint(juce::Graphics& g)
{
    g.fillAll(UI::Style::Palette::grey21);
}
} // namespace Orvanta::Plugin
