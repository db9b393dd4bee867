/*
 * Builds the output and Live Sync submenus and carries out the sync choices. The output items
 * carry their own callbacks, so picking one needs no further call. The sync items have only ids,
 * which the caller takes from the menu's result and passes to chooseSyncItem() together with the
 * same SyncItems. Beginning to lead or follow goes through askOkCancel() and takes effect when the
 * answer comes, while stopping takes effect at once.
 */
#include "ui/utility/clips/TrackMenus.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "sync/SyncManager.h"

namespace Orvanta::UI::Utility::TrackMenus
{
namespace
{
constexpr int numChannels = 16;
// Serves both as the label of the item and as the identifier passed to setDevice.
const juce::String daw { "DAW" };

/** Asks before a change of the chords; Ok runs the change, and the owner repaints if it is still there. */
void askOkCancel(Plugin::PluginAudioProcessor& processor, juce::Component& owner, const juce::String& titleText,
                 const juce::String& message, std::function<void(Plugin::PluginAudioProcessor&)> onOk)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle(titleText)
                             .withMessage(message)
                             .withButton("Ok")
                             .withButton("Cancel");

    // The owner may be gone by the time the answer comes, and the processor with it.
    Plugin::showPrompt(
        processor.getActiveEditor(), options,
        [safe = juce::Component::SafePointer<juce::Component>(&owner), &processor, onOk = std::move(onOk)](int result)
        {
            // The owner is tested before the processor is used, because a missing owner may mean
            // that the processor has gone too.
            if (safe == nullptr || result != 1)
                return;

            onOk(processor);
            safe->repaint();
        });
}

void toggleLead(Plugin::PluginAudioProcessor& processor, juce::Component& owner)
{
    auto& sync = processor.getSyncManager();

    if (sync.isLeader())
    {
        sync.setLeading(false);
        return;
    }

    // Takes the processor as an argument and captures nothing, so it is reached only through
    // askOkCancel() after the owner has been tested.
    const auto startLeading = [](Plugin::PluginAudioProcessor& p) { p.getSyncManager().setLeading(true); };

    // This instance was ruled out as leader above, so a leader found here is another instance.
    if (sync.hasLeader())
        askOkCancel(processor, owner, "Existing Leader Detected",
                    "Setting this instance as the Leader will cause all other instances to follow.", startLeading);
    else
        askOkCancel(processor, owner, "Activate Leader Mode",
                    "All other instances with Auto Sync enabled will follow this instance's main-track chords.",
                    startLeading);
}

void toggleFollow(Plugin::PluginAudioProcessor& processor, juce::Component& owner)
{
    auto& sync = processor.getSyncManager();

    if (sync.isFollowing())
    {
        sync.disconnect();
        return;
    }

    askOkCancel(processor, owner, "Replace Chords?",
                "Making this instance a follower will replace all chords on the main track.",
                [](Plugin::PluginAudioProcessor& p) { p.getSyncManager().follow(); });
}
} // namespace

void addOutputMenus(juce::PopupMenu& menu, Plugin::PluginAudioProcessor& processor,
                    const Playback::PlaybackEngine* engine, const std::function<void(int)>& setChannel,
                    const std::function<void(const juce::String&)>& setDevice)
{
    // Channel 1 is ticked when there is no engine to ask; 0 stands for no channel.
    const auto channel = engine != nullptr ? engine->getOutputChannel() : 1;
    // The inner lambda holds a copy of setChannel, because an item can be picked after this
    // function has returned. toDevice does the same.
    const auto toChannel = [&setChannel](int value) { return [setChannel, value] { setChannel(value); }; };

    juce::PopupMenu channels;
    channels.addItem("None", true, channel == 0, toChannel(0));

    for (int i = 1; i <= numChannels; ++i)
        channels.addItem("Midi Ch: " + juce::String(i), true, channel == i, toChannel(i));

    menu.addSubMenu("MIDI Output Channel", channels);

    const auto toDevice = [&setDevice](const juce::String& identifier)
    { return [setDevice, identifier] { setDevice(identifier); }; };

    // Compared below with device identifiers, not with the names on the items. Without an engine
    // no device is ticked.
    const auto output = engine != nullptr ? engine->getMidiOutputName() : juce::String();
    juce::PopupMenu devices;
    devices.addItem(daw, true, engine != nullptr && output == daw, toDevice(daw));

    // Without a manager the list holds the DAW item alone.
    if (const auto engines = processor.getPlaybackEngineManager())
        for (const auto& device : engines->getMidiOutputDevices())
            devices.addItem(device.name, true, engine != nullptr && output == device.identifier,
                            toDevice(device.identifier));

    // While external output is turned off the submenu is still listed but can't be opened.
    const auto external = !processor.getParameterManager().isOn(ParameterIds::disableExternalMidiOutput);
    menu.addSubMenu("MIDI Output Device", devices, external);
}

void addSyncMenu(juce::PopupMenu& menu, Plugin::PluginAudioProcessor& processor, const SyncItems& items)
{
    const auto& sync = processor.getSyncManager();
    const auto leaderExists = sync.hasLeader();
    juce::PopupMenu live;
    live.addItem(items.lead, "Lead", true, sync.isLeader());
    // A leader has to exist and be another instance before this can be picked. The tick is set
    // separately, so it can show on a disabled item.
    live.addItem(items.follow, leaderExists ? "Follow" : "Follow (No Leader Active)", leaderExists && !sync.isLeader(),
                 sync.isFollowing());
    live.addItem(items.autoSync, "Auto Sync", true, processor.getParameterManager().isOn(ParameterIds::autoSync));
    menu.addSubMenu("Live Sync", live);
}

void chooseSyncItem(int itemId, const SyncItems& items, Plugin::PluginAudioProcessor& processor, juce::Component& owner)
{
    // An id that is none of the three does nothing, so results meant for other items of the same
    // menu can be passed in.
    if (itemId == items.lead)
    {
        toggleLead(processor, owner);
    }
    else if (itemId == items.follow)
    {
        toggleFollow(processor, owner);
    }
    else if (itemId == items.autoSync)
    {
        auto& parameters = processor.getParameterManager();
        // The switch is stored as a float parameter, so it is flipped by writing 0 or 1.
        parameters.setValue(ParameterIds::autoSync, parameters.isOn(ParameterIds::autoSync) ? 0.0f : 1.0f);
    }
}
} // namespace Orvanta::UI::Utility::TrackMenus
