#pragma once

#include "platform/FileChooser.h"
#include "plugin/export/ExportOptions.h"
#include "ui/components/buttons/IconButtons.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The export pop-up's tab that writes the chords of the main track as a chord-set file. Message thread only. */
class ExportChordSetComponent final : public juce::Component
{
public:
    explicit ExportChordSetComponent(Plugin::PluginAudioProcessor& processor);

    void resized() override;

    juce::Button& getExportButton() { return exportButton; }

private:
    void chooseFileAndExport();

    Plugin::PluginAudioProcessor& processor;
    const Plugin::ChordSetExportSource source = Plugin::ChordSetExportSource::mainTrack;
    Components::HelpButton exportButton { "Export Main Track Chord Set" };
    Platform::FileChooser chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportChordSetComponent)
};
} // namespace Orvanta::UI::Layout
