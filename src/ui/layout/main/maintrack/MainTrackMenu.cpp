// The track menu of the main track strip.

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/ClipClipboard.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "sync/SyncManager.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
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
constexpr int maximumTextLength = 32;

/** The chord durations counted in beats come first in the parameter's choices, then those that follow the bar. */
constexpr int firstRelativeDuration = 10;

Playback::PlaybackEngine* engineOf(const Plugin::PluginAudioProcessor& processor, const Core::Sequencer::Track& track)
{
    const auto engines = processor.getPlaybackEngineManager();
    return engines != nullptr ? engines->findEngineForTrack(track.getUid()) : nullptr;
}
} // namespace

std::set<std::shared_ptr<Core::Sequencer::Clip>> MainTrackComponent::clipsOf(const Track& track) const
{
    std::set<std::shared_ptr<Core::Sequencer::Clip>> clips;

    for (const auto uid : track.getClipUidsSortedByStart())
        if (auto clip = track.getArrangement().getClip(uid))
            clips.insert(std::move(clip));

    return clips;
}

void MainTrackComponent::runForShownTrack(const std::shared_ptr<Track>& track,
                                          std::function<void(MainTrackComponent&)> action)
{
    if (track != nullptr && getShownTrack() == track)
        action(*this);
}

//======================================================================================================================
juce::PopupMenu MainTrackComponent::buildPopUpMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    menu.addItem(clearTrack, "Clear Track");

    const auto track = getShownTrack();

    if (track == nullptr)
        return menu;

    auto& arrangement = track->getArrangement();
    const auto hasClips = !track->getPlacedClips().empty();
    const auto mainShown = content.getShownIndex() == 0;

    if (processor.getProject().getClipboard().getPasteMode(arrangement.getUid(), track->getUid())
        != Core::Sequencer::ClipClipboard::PasteMode::impossible)
        menu.addItem(pasteChord, "Paste Chord");

    if (hasEmptySpaces())
        menu.addItem(removeEmptySpaces, "Remove Empty Spaces");

    menu.addItem(selectAll, "Select All");
    addOutputMenus(menu, *track);

    addGridMenus(menu);

    if (mainShown)
        addSyncMenu(menu);

    if (auto* lane = content.getShownLane(); lane != nullptr && lane->isLengthLimited())
    {
        juce::PopupMenu toMain;
        toMain.addItem(appendToMain, "Append", hasClips);
        toMain.addItem(insertAtPlayhead, "Insert at Playhead Position", hasClips);
        toMain.addItem(replaceAtPlayhead, "Replace at Playhead Position", hasClips);
        menu.addSubMenu("Add to Main Track ...", toMain);
    }

    const auto rows = processor.getCreateArrangementManager();
    const auto ownSketch = rows != nullptr && !mainShown ? rows->getSketchTrackIndex(arrangement.getUid())
                                                         : Utility::ClipActions::noSketch;
    Utility::ClipActions::addSketchSubMenu(menu, processor, firstAddToSketch,
                                           ownSketch >= 0 ? ownSketch : Utility::ClipActions::noSketch, hasClips);
    return menu;
}

void MainTrackComponent::addOutputMenus(juce::PopupMenu& menu, const Track& track)
{
    const auto weakTrack = std::weak_ptr<Track>(getShownTrack());
    const auto* engine = engineOf(processor, track);
    const auto channel = engine != nullptr ? engine->getOutputChannel() : 1;

    const auto setChannel = [safe = self, weakTrack](int value)
    {
        return [safe, weakTrack, value]
        {
            if (safe != nullptr)
                safe->runForShownTrack(weakTrack.lock(),
                                       [value, weakTrack](MainTrackComponent& strip)
                                       {
                                           if (auto* found = engineOf(strip.processor, *weakTrack.lock()))
                                               found->setOutputChannel(value);
                                       });
        };
    };

    juce::PopupMenu channels;
    channels.addItem("None", true, channel == 0, setChannel(0));

    for (int i = 1; i <= numChannels; ++i)
        channels.addItem("Midi Ch: " + juce::String(i), true, channel == i, setChannel(i));

    menu.addSubMenu("MIDI Output Channel", channels);

    const auto setDevice = [safe = self, weakTrack](const juce::String& name)
    {
        return [safe, weakTrack, name]
        {
            if (safe != nullptr)
                safe->runForShownTrack(weakTrack.lock(),
                                       [name, weakTrack](MainTrackComponent& strip)
                                       {
                                           if (auto* found = engineOf(strip.processor, *weakTrack.lock()))
                                               found->setMidiOutputName(name);
                                       });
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

void MainTrackComponent::addGridMenus(juce::PopupMenu& menu)
{
    auto& parameters = processor.getParameterManager();

    const auto setter = [safe = self](const char* id, int value)
    {
        return [safe, id, value]
        {
            if (safe != nullptr)
                safe->processor.getParameterManager().setValue(id, static_cast<float>(value));
        };
    };

    if (content.getShownIndex() == 0)
    {
        const auto& grid = parameters.getParamData(ParameterIds::gridSize);
        const auto current = juce::roundToInt(parameters.getValue(ParameterIds::gridSize));
        juce::PopupMenu snap;

        for (auto value = juce::roundToInt(grid.range.end); value >= juce::roundToInt(grid.range.start); --value)
            snap.addItem(grid.valueToText(static_cast<float>(value), maximumTextLength, grid), true, value == current,
                         setter(ParameterIds::gridSize, value));

        menu.addSubMenu("Snap Division", snap);
    }

    const auto& duration = parameters.getParamData(ParameterIds::chordDuration);
    const auto current = parameters.getInt(ParameterIds::chordDuration);
    juce::PopupMenu durations;
    durations.addSectionHeader("Absolute");

    for (int i = 0; i < duration.choices.size(); ++i)
    {
        if (i == firstRelativeDuration)
            durations.addSectionHeader("Relative");

        durations.addItem(duration.choices[i], true, i == current, setter(ParameterIds::chordDuration, i));
    }

    menu.addSubMenu("Chord Duration", durations);
}

void MainTrackComponent::addSyncMenu(juce::PopupMenu& menu)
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

void MainTrackComponent::createPopUpMenu(bool atMouse)
{
    auto menu = buildPopUpMenu();
    auto options =
        Style::defaultPopupMenuOptions(this).withStandardItemHeight(menuItemHeight).withMinimumWidth(menuMinimumWidth);

    // A right press on the row opens the menu where it was pressed, as its paste position is there.
    if (!atMouse)
        options = options.withTargetComponent(&menuButton);

    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), options,
                                   [safe = self, shown = std::weak_ptr<Track>(getShownTrack())](int result)
                                   {
                                       if (safe == nullptr)
                                           return;

                                       const auto track = shown.lock();

                                       if (track != nullptr && safe->getShownTrack() == track)
                                           safe->handleMenu(result);
                                   });
}

//======================================================================================================================
void MainTrackComponent::handleMenu(int itemId)
{
    const auto track = getShownTrack();

    if (itemId <= 0 || track == nullptr)
        return;

    auto& arrangement = track->getArrangement();
    const auto rows = processor.getCreateArrangementManager();
    const auto ownSketch = rows != nullptr ? rows->getSketchTrackIndex(arrangement.getUid()) : -1;

    switch (itemId)
    {
        case clearTrack:
            clearShownTrack(*track);
            break;
        case pasteChord:
            pasteOnto(*track);
            break;
        case removeEmptySpaces:
            if (hasEmptySpaces())
            {
                const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                                 "ArrangeHeader::handleMenu");
                Utility::ClipActions::removeEmptySpaces(track->getClipUidsSortedByStart(), *track);
            }
            break;
        case selectAll:
            selectAllOf(*track);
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
        case appendToMain:
        case insertAtPlayhead:
        case replaceAtPlayhead:
        {
            auto* lane = content.getShownLane();

            if (lane == nullptr || !lane->isLengthLimited())
                break;

            const auto clips = clipsOf(*track);

            if (itemId == appendToMain)
                Utility::ClipActions::appendToMainTrack(processor, clips, arrangement);
            else
                Utility::ClipActions::insertAtPlayhead(processor, clips, arrangement,
                                                       itemId == insertAtPlayhead
                                                           ? Utility::ClipActions::PasteMode::insert
                                                           : Utility::ClipActions::PasteMode::replace);
            break;
        }
        default:
        {
            const auto sketch = itemId - firstAddToSketch;

            if (sketch < 0 || sketch >= Utility::ClipActions::numSketches || sketch == ownSketch)
                break;

            const auto clips = clipsOf(*track);
            const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                             "MainTrackComponent::AddToSketch");
            Utility::ClipActions::addToSketch(processor, sketch, clips);
            break;
        }
    }

    repaint();
}

void MainTrackComponent::clearShownTrack(Track& track)
{
    auto& arrangement = track.getArrangement();
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Clear Track");
    const auto context = ActionContext::userEdit();

    Utility::ClipActions::deleteAllClips(track, selection);
    arrangement.cleanupEmptyScenes(context);
}

void MainTrackComponent::pasteOnto(Track& track)
{
    const auto position = hasPastePosition ? pastePosition : track.getEndTime();
    processor.getProject().getClipboard().paste(track, position, ActionContext::userEdit());
    hasPastePosition = false;
}

void MainTrackComponent::selectAllOf(Track& track)
{
    if (selection == nullptr)
        return;

    selection->clearSelection(Utility::SelectionGesture::continues);

    for (const auto& clip : clipsOf(track))
        selection->addItem(clip, Utility::SelectionGesture::continues);

    selection->finishSelectionGesture();
}

//======================================================================================================================
void MainTrackComponent::askOkCancel(const juce::String& titleText, const juce::String& message,
                                     std::function<void(MainTrackComponent&)> onOk)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle(titleText)
                             .withMessage(message)
                             .withButton("Ok")
                             .withButton("Cancel");

    // The strip may be gone by the time the answer comes.
    Plugin::showPrompt(processor.getActiveEditor(), options,
                       [safe = self, onOk = std::move(onOk)](int result)
                       {
                           if (safe == nullptr || result != 1)
                               return;

                           onOk(*safe);
                           safe->repaint();
                       });
}

void MainTrackComponent::toggleLead()
{
    auto& sync = processor.getSyncManager();

    if (sync.isLeader())
    {
        sync.setLeading(false);
        return;
    }

    const auto lead = [](MainTrackComponent& strip) { strip.processor.getSyncManager().setLeading(true); };

    if (sync.hasLeader())
        askOkCancel("Existing Leader Detected",
                    "Setting this instance as the Leader will cause all other instances to follow.", lead);
    else
        askOkCancel("Activate Leader Mode",
                    "All other instances with Auto Sync enabled will follow this instance's main-track chords.", lead);
}

void MainTrackComponent::toggleFollow()
{
    auto& sync = processor.getSyncManager();

    if (sync.isFollowing())
    {
        sync.disconnect();
        return;
    }

    askOkCancel("Replace Chords?", "Making this instance a follower will replace all chords on the main track.",
                [](MainTrackComponent& strip) { strip.processor.getSyncManager().follow(); });
}
} // namespace Orvanta::UI::Layout
