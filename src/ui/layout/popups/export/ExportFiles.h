#pragma once

#include "platform/FileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout::ExportFiles
{
/** The flags of the export panels' save dialogs. JUCE's own browser wants to be told that files may be chosen. The
    panels ask before replacing a file themselves, since the file they write is not always the one the dialog saw. */
inline constexpr int saveDialogFlags =
    juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

/** The preference that keeps the folder of the last export, for the next dialog of any instance and any start. */
inline const juce::Identifier lastExportFolderKey { "last_export_folder" };

/** Where the save dialogs open: the folder last exported to while it is there, else the user's documents folder, or
    the home folder where there is none. */
juce::File getExportFolder(Plugin::PluginAudioProcessor& processor);

/** Notes the folder of a file that was exported, or whose export has started. */
void rememberExportFolder(Plugin::PluginAudioProcessor& processor, const juce::File& exported);

/** Calls `proceed` at once when nothing lies at `target`; otherwise asks the user, in the processor's editor, whether
    to replace it, and calls `proceed` only on "Replace", while `asker` still exists. Message thread only. */
void confirmReplacing(Plugin::PluginAudioProcessor& processor, juce::Component& asker, const juce::File& target,
                      std::function<void()> proceed);

/** Asks for a file to save to in the dialog titled `title` that shows `patterns`, opened in the export folder, then,
    once `confirmReplacing` lets it, calls `write` with that file while `asker` still exists. `write` returns whether
    the export went ahead; only then is its folder remembered. */
void chooseTargetAndWrite(Plugin::PluginAudioProcessor& processor, Platform::FileChooser& chooser,
                          juce::Component& asker, const juce::String& title, const juce::String& patterns,
                          std::function<bool(const juce::File&)> write);

/** Lays the option rows, each a label and a combo, out in the upper part of a panel, and returns the row of the
    export button below them, 256 x 32 and centred. */
juce::Rectangle<int> layOutPanel(juce::Rectangle<int> localBounds,
                                 const std::vector<std::pair<juce::Label*, juce::ComboBox*>>& rows);

/** Gives a label and a combo of an export panel their look. */
void styleOption(juce::Label& label, juce::ComboBox& combo);
} // namespace Orvanta::UI::Layout::ExportFiles
