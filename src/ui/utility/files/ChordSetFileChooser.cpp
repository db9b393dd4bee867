/*
 * Chooses where a chord set is saved and how the dialog behaves, then leaves the asking to the
 * caller's chooser. The start folder is worked out afresh at each launch, so it follows a change
 * of preset. A failed write is reported through the processor's prompts.
 */
#include "ui/utility/files/ChordSetFileChooser.h"

#include "platform/FileChooser.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "plugin/presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Utility::ChordSetFileChooser
{
namespace
{
constexpr auto defaultFolderName = "Default";
} // namespace

juce::File getStartFolder(const Plugin::PluginAudioProcessor& processor)
{
    const auto& preset = processor.getPresetManager().getCurrentPreset();
    // With a current preset that has a file and is named "Jazz", this gives the child "Jazz" of
    // the chord-sets folder; a preset without a file gives "Default". Only the path is built here:
    // makesInitialFolder is what asks for the folder itself.
    return Plugin::getChordSetsFolder().getChildFile(preset.hasFile() ? preset.name : juce::String(defaultFolderName));
}

void launchSaveDialog(Plugin::PluginAudioProcessor& processor, Platform::FileChooser& chooser,
                      std::function<void(const juce::File&)> onChosen)
{
    // A cancelled dialog takes away the folder it made, which Browse would list as one of the user's.
    chooser.chooseFile({ .title = "Please select the location to save the chord set",
                         .initialLocation = getStartFolder(processor),
                         .patterns = "*.xml",
                         .flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                         .makesInitialFolder = true },
                       std::move(onChosen));
}

void makeSavingChordSetFailedAlertWindow(Plugin::PluginAudioProcessor& processor)
{
    processor.getPrompts().showNotice(juce::MessageBoxIconType::WarningIcon, "Failed to create Chord Set XML file", {});
}
} // namespace Orvanta::UI::Utility::ChordSetFileChooser
