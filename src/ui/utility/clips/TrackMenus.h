#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::Playback
{
class PlaybackEngine;
}

/** What the menus of a track's header and of the main track strip share. Message thread only. */
namespace Orvanta::UI::Utility::TrackMenus
{
/** The ids that a track menu gives the items of its "Live Sync" menu. */
struct SyncItems
{
    int lead;
    int follow;
    int autoSync;
};

/** Adds "MIDI Output Channel" and "MIDI Output Device" for the track that the engine plays, ticking where it plays to
    now (channel 1 and no device when there is no engine). The device menu is off while external MIDI output is. The
    callables get the chosen channel (0 for none) and the chosen device's identifier. */
void addOutputMenus(juce::PopupMenu& menu, Plugin::PluginAudioProcessor& processor,
                    const Playback::PlaybackEngine* engine, const std::function<void(int)>& setChannel,
                    const std::function<void(const juce::String&)>& setDevice);

/** Adds "Live Sync": lead, follow (while another instance leads) and Auto Sync. */
void addSyncMenu(juce::PopupMenu& menu, Plugin::PluginAudioProcessor& processor, const SyncItems& items);

/** Does what a chosen "Live Sync" item asks, and does nothing for another id. Lead and Follow stop at once, but start
    only after the user has said Ok to what they change; the menu's owner repaints then, when it is still there. */
void chooseSyncItem(int itemId, const SyncItems& items, Plugin::PluginAudioProcessor& processor,
                    juce::Component& owner);
} // namespace Orvanta::UI::Utility::TrackMenus
