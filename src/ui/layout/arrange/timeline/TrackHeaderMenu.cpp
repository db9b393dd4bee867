// The track menu of an arranger track header.

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "sync/SyncManager.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/arrange/timeline/TrackHeader.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/clips/ClipActions.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

constexpr int menuItemHeight = 44;
constexpr int menuMinimumWidth = 254;
constexpr int numChannels = 16;
const juce::String daw { "DAW" };
} // namespace

juce::PopupMenu TrackHeader::buildPopUpMenu(bool isMaster)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());

    if (!isMaster)
    {
        menu.addItem(renameTrack, "Rename Track");
        menu.addItem(deleteTrack, "Delete Track");
    }
    else
    {
        menu.addItem(clearTrack, "Clear Track");
    }

    if (hasEmptySpaces())
        menu.addItem(removeEmptySpaces, "Remove Empty Spaces");

    menu.addItem(selectAll, "Select All");
    addOutputMenus(menu);

    if (isMaster)
        addSyncMenu(menu);

    return menu;
}

void TrackHeader::addOutputMenus(juce::PopupMenu& menu)
{
    const auto* engine = findEngine();
    const auto channel = engine != nullptr ? engine->getOutputChannel() : 1;

    const auto setChannel = [safe = self](int value)
    {
        return [safe, value]
        {
            if (safe != nullptr)
                safe->setMidiOutputChannel(value);
        };
    };

    juce::PopupMenu channels;
    channels.addItem("None", true, channel == 0, setChannel(0));

    for (int i = 1; i <= numChannels; ++i)
        channels.addItem("Midi Ch: " + juce::String(i), true, channel == i, setChannel(i));

    menu.addSubMenu("MIDI Output Channel", channels);

    const auto setDevice = [safe = self](const juce::String& identifier)
    {
        return [safe, identifier]
        {
            if (safe != nullptr)
                safe->setMidiOutputDevice(identifier);
        };
    };

    const auto output = engine != nullptr ? engine->getMidiOutputName() : juce::String();
    juce::PopupMenu devices;
    devices.addItem(daw, true, engine != nullptr && output == daw, setDevice(daw));

    if (const auto engines = processor.getPlaybackEngineManager())
        for (const auto& device : engines->getMidiOutputDevices())
            devices.addItem(device.name, true, engine != nullptr && output == device.identifier,
                            setDevice(device.identifier));

    const auto external = !processor.getParameterManager().isOn(ParameterIds::disableExternalMidiOutput);
    menu.addSubMenu("MIDI Output Device", devices, external);
}

void TrackHeader::addSyncMenu(juce::PopupMenu& menu)
{
    const auto& sync = processor.getSyncManager();
    const auto leaderExists = sync.hasLeader();
    juce::PopupMenu live;
    live.addItem(lead, "Lead", true, sync.isLeader());
    live.addItem(follow, leaderExists ? "Follow" : "Follow (No Leader Active)", leaderExists && !sync.isLeader(),
                 sync.isFollowing());
    live.addItem(autoSync, "Auto Sync", true, processor.getParameterManager().isOn(ParameterIds::autoSync));
    menu.addSubMenu("Live Sync", live);
}

void TrackHeader::createPopUpMenu(bool isMaster)
{
    if (getTrack() == nullptr)
        return;

    auto menu = buildPopUpMenu(isMaster);
    const auto options =
        Style::defaultPopupMenuOptions(this).withStandardItemHeight(menuItemHeight).withMinimumWidth(menuMinimumWidth);

    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), options,
                                   [safe = self](int result)
                                   {
                                       if (safe != nullptr)
                                           safe->handleMenu(result);
                                   });
}

//======================================================================================================================
void TrackHeader::handleMenu(int itemId)
{
    const auto shown = getTrack();

    if (itemId <= 0 || shown == nullptr)
        return;

    // Deleting the track deletes this header too, through the list that holds it: touch nothing after.
    if (itemId == deleteTrack)
    {
        shown->getArrangement().deleteTrack(shown->getUid(), ActionContext::userEdit());
        return;
    }

    switch (itemId)
    {
        case clearTrack:
            clearMainTrack(processor);
            break;
        case removeEmptySpaces:
            removeEmptySpacesOfTrack();
            break;
        case selectAll:
            selectAllClips();
            break;
        case renameTrack:
            showRenameDialog(processor, shown);
            break;
        case lead:
            toggleLead();
            break;
        case follow:
            toggleFollow();
            break;
        case autoSync:
        {
            auto& parameters = processor.getParameterManager();
            parameters.setValue(ParameterIds::autoSync, parameters.isOn(ParameterIds::autoSync) ? 0.0f : 1.0f);
            break;
        }
        default:
            return;
    }

    if (self != nullptr)
        repaint();
}

void TrackHeader::removeEmptySpacesOfTrack()
{
    const auto shown = getTrack();

    if (shown == nullptr || !hasEmptySpaces())
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ArrangeHeader::handleMenu");
    Utility::ClipActions::removeEmptySpaces(shown->getClipUidsSortedByStart(), *shown);
}

void TrackHeader::selectAllClips()
{
    const auto shown = getTrack();

    if (shown == nullptr || clipSelection == nullptr)
        return;

    clipSelection->clearSelection(Utility::SelectionGesture::finished);

    for (const auto uid : shown->getClipUidsSortedByStart())
        if (auto clip = shown->getArrangement().getClip(uid))
            clipSelection->addItem(std::move(clip), Utility::SelectionGesture::finished);
}

//======================================================================================================================
void TrackHeader::askOkCancel(const juce::String& titleText, const juce::String& message,
                              std::function<void(TrackHeader&)> onOk)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle(titleText)
                             .withMessage(message)
                             .withButton("Ok")
                             .withButton("Cancel");

    Plugin::showPrompt(processor.getActiveEditor(), options,
                       [safe = self, onOk = std::move(onOk)](int result)
                       {
                           if (safe == nullptr || result != 1)
                               return;

                           onOk(*safe);
                           safe->repaint();
                       });
}

void TrackHeader::toggleLead()
{
    auto& sync = processor.getSyncManager();

    if (sync.isLeader())
    {
        sync.setLeading(false);
        return;
    }

    const auto startLeading = [](TrackHeader& header) { header.processor.getSyncManager().setLeading(true); };

    if (sync.hasLeader())
        askOkCancel("Existing Leader Detected",
                    "Setting this instance as the Leader will cause all other instances to follow.", startLeading);
    else
        askOkCancel("Activate Leader Mode",
                    "All other instances with Auto Sync enabled will follow this instance's main-track chords.",
                    startLeading);
}

void TrackHeader::toggleFollow()
{
    auto& sync = processor.getSyncManager();

    if (sync.isFollowing())
    {
        sync.disconnect();
        return;
    }

    askOkCancel("Replace Chords?", "Making this instance a follower will replace all chords on the main track.",
                [](TrackHeader& header) { header.processor.getSyncManager().follow(); });
}
} // namespace Orvanta::UI::Layout
