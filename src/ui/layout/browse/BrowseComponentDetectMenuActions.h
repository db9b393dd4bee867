#pragma once

#include "core/data/chord_sets/ChordSet.h"
#include "platform/FileChooser.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

/** The menu of one detection in the chord-set list: delete it, rename it, keep it as a user chord set, delete them all,
    or show its file. Message thread only. */
namespace Orvanta::UI::Layout::BrowseComponentDetectMenuActions
{
enum class DetectMenuItem
{
    remove = 1,
    rename = 2,
    saveAsUserChordSet = 3,
    removeAll = 4,
    reveal = 5
};

/** What the list does once a menu action has changed the files. */
struct RefreshCallbacks
{
    /** After a delete, a rename or a delete-all that succeeded. */
    std::function<void()> refresh;

    /** With the uuid of the user chord set that a save made. */
    std::function<void(const juce::Uuid&)> chordSetSaved;
};

/** Asks in the processor's editor whether to delete what the message names; `proceed` runs only when the user
    chooses "Delete", and only while `asker` is there. "Cancel", Escape and a box nobody could answer keep
    everything. */
void confirmDeleting(Plugin::PluginAudioProcessor& processor, juce::Component& asker, const juce::String& title,
                     const juce::String& message, std::function<void()> proceed);

/** The menu as it opens for a detection. */
juce::PopupMenu createMenu();

/** Opens the menu at the entry, unless the detection's file is missing. */
void show(Plugin::PluginAudioProcessor& processor, juce::Component& entry, Platform::FileChooser& chooser,
          const Core::Data::ChordSetPtr& chordSet, const RefreshCallbacks& callbacks);

/** Carries out one item; 0 (the menu dismissed) does nothing. */
void handleMenuChoice(int itemId, Plugin::PluginAudioProcessor& processor, juce::Component& entry,
                      Platform::FileChooser& chooser, const Core::Data::ChordSetPtr& chordSet,
                      const RefreshCallbacks& callbacks);
} // namespace Orvanta::UI::Layout::BrowseComponentDetectMenuActions
