#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Orvanta::Platform
{
class FileChooser;
}

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

/** The dialog in which every "save as chord set" of the interface asks where the file goes, and the alert that tells
    the user that writing it failed. Writing the file is the caller's business. Message thread only. */
namespace Orvanta::UI::Utility::ChordSetFileChooser
{
/** Opens the save dialog in the user's chord-set folder, in the sub-folder of the current preset (or "Default"), which
    is created if need be, and removed again when the dialog closes with it still empty and nothing chosen in it. The
    chooser keeps the dialog open; a new dialog replaces the one it held. The callable is called only when the user
    chose a file. When the folder cannot be made, no dialog opens. */
void launchSaveDialog(Plugin::PluginAudioProcessor& processor, Platform::FileChooser& chooser,
                      std::function<void(const juce::File&)> onChosen);

/** "Failed to create Chord Set XML file", inside the editor now or when one next opens. */
void makeSavingChordSetFailedAlertWindow(Plugin::PluginAudioProcessor& processor);

/** The folder that launchSaveDialog() opens in, which need not exist. */
juce::File getStartFolder(const Plugin::PluginAudioProcessor& processor);
} // namespace Orvanta::UI::Utility::ChordSetFileChooser
