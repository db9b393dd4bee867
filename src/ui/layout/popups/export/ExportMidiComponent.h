#pragma once

#include "platform/FileChooser.h"
#include "ui/components/buttons/IconButtons.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The export pop-up's tab that writes the main arrangement, or its loop, as a standard MIDI file, with one track or
    one per track. Message thread only. */
class ExportMidiComponent final : public juce::Component
{
public:
    explicit ExportMidiComponent(Plugin::PluginAudioProcessor& processor);

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::ComboBox& getExportRangeCombo() { return exportRangeCombo; }
    juce::ComboBox& getTrackFormatCombo() { return trackFormatCombo; }
    juce::Button& getExportButton() { return exportButton; }

private:
    void setupCombos();
    void chooseFileAndExport();

    Plugin::PluginAudioProcessor& processor;
    juce::Image background;

    int exportRange = 1;
    int trackFormat = 1;

    Components::HelpButton exportButton { "Export MIDI" };
    juce::Label exportRangeLabel { "ExportRangeLabel", "Export Range" };
    juce::ComboBox exportRangeCombo { "ExportRangeCombo" };
    juce::Label trackFormatLabel { "TrackFormatLabel", "MIDI File Format" };
    juce::ComboBox trackFormatCombo { "TrackFormatCombo" };
    Platform::FileChooser chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportMidiComponent)
};
} // namespace Orvanta::UI::Layout
