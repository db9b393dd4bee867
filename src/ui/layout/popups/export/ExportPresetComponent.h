#pragma once

#include "platform/FileChooser.h"
#include "ui/components/buttons/IconButtons.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The export pop-up's tab that copies the current user preset to a place the user picks. The preset is copied aside
    when the button is pressed, so that what is exported is the preset as it was then. Message thread only. */
class ExportPresetComponent final : public juce::Component
{
public:
    static constexpr auto title = "Export User Preset";

    explicit ExportPresetComponent(Plugin::PluginAudioProcessor& processor);

    void exportUserPreset();

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::Button& getExportButton() { return exportButton; }

    /** The name that the dialog proposes for a preset of this name. */
    static juce::String baseNameFor(const juce::String& presetName);

private:
    struct StagedCopy;

    void saveStagedCopy(std::shared_ptr<StagedCopy> staged, const juce::File& chosen);

    Plugin::PluginAudioProcessor& processor;
    Components::HelpButton exportButton { "Export Current User Preset" };
    Platform::FileChooser chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportPresetComponent)
};
} // namespace Orvanta::UI::Layout
