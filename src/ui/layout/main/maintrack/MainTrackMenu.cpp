// The track menu of the main track strip.

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/ClipClipboard.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/clips/ClipActions.h"
#include "ui/utility/clips/TrackMenus.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

constexpr int menuItemHeight = 44;
constexpr int menuMinimumWidth = 254;
constexpr int maximumTextLength = 32;

/** The chord durations counted in beats come first in the parameter's choices, then those that follow the bar. */
constexpr int firstRelativeDuration = 10;

// The same ids go to addSyncMenu when the menu is built and to chooseSyncItem when a choice comes
// back, so both sides take them from this one table.
const Utility::TrackMenus::SyncItems syncItems { .lead = MainTrackComponent::lead,
                                                 .follow = MainTrackComponent::follow,
                                                 .autoSync = MainTrackComponent::autoSync };

// Gives null when the processor has no engine manager or the manager finds no engine for the
// track's uid, so the result must be tested before it is dereferenced.
Playback::PlaybackEngine* engineOf(const Plugin::PluginAudioProcessor& processor, const Core::Sequencer::Track& track)
{
    const auto engines = processor.getPlaybackEngineManager();
    return engines != nullptr ? engines->findEngineForTrack(track.getUid()) : nullptr;
}
} // namespace

// Collects the track's clips as shared pointers and leaves out a uid for which the arrangement has
// no clip. The set is ordered by pointer, not by start time: code that needs the order in time
// must use getClipUidsSortedByStart, as removing empty spaces does.
std::set<std::shared_ptr<Core::Sequencer::Clip>> MainTrackComponent::clipsOf(const Track& track) const
{
    std::set<std::shared_ptr<Core::Sequencer::Clip>> clips;

    for (const auto uid : track.getClipUidsSortedByStart())
        if (auto clip = track.getArrangement().getClip(uid))
            clips.insert(std::move(clip));

    return clips;
}

// Runs the action at once, and only while the strip shows this very track. A null pointer, as an
// expired weak pointer gives, drops the action without a word.
void MainTrackComponent::runForShownTrack(const std::shared_ptr<Track>& track,
                                          std::function<void(MainTrackComponent&)> action)
{
    if (track != nullptr && getShownTrack() == track)
        action(*this);
}

//======================================================================================================================
juce::PopupMenu MainTrackComponent::buildPopUpMenu()
{
    // Items added with an id come back through handleMenu, while those added with a callback act
    // on their own. The state can change while the menu is open, so handleMenu tests the
    // conditions for removing empty spaces and adding to the main track once more.
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    menu.addItem(clearTrack, "Clear Track");

    const auto track = getShownTrack();

    // Without a track the menu holds Clear Track alone. Choosing it then changes nothing, as
    // handleMenu returns early when there is no track.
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
        Utility::TrackMenus::addSyncMenu(menu, processor, syncItems);

    // Offered only for a lane of limited length. On a track without clips the three items stay
    // visible but disabled.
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
    // Folds any negative index into noSketch, so the helper gets one single value for a shown
    // track that is no sketch.
    Utility::ClipActions::addSketchSubMenu(menu, processor, firstAddToSketch,
                                           ownSketch >= 0 ? ownSketch : Utility::ClipActions::noSketch, hasClips);
    return menu;
}

void MainTrackComponent::addOutputMenus(juce::PopupMenu& menu, const Track& track)
{
    // Held weakly, so that an open menu does not keep a removed track alive.
    const auto weakTrack = std::weak_ptr<Track>(getShownTrack());

    // Each choice reaches the engine of the track the menu was opened for, while the strip still shows it.
    const auto onEngine = [safe = self, weakTrack](std::function<void(Playback::PlaybackEngine&)> change)
    {
        if (safe != nullptr)
            safe->runForShownTrack(weakTrack.lock(),
                                   [change = std::move(change), weakTrack](MainTrackComponent& strip)
                                   {
                                       // The lock cannot fail here: runForShownTrack calls this
                                       // action at once, while the pointer locked for its first
                                       // argument still holds the track. The engine is looked up
                                       // only now, as the one found when the menu was built may be
                                       // gone.
                                       if (auto* found = engineOf(strip.processor, *weakTrack.lock()))
                                           change(*found);
                                   });
    };

    // Each callback wraps the chosen value in a change that takes an engine, and onEngine decides
    // whether it runs. The engine passed for building the menu may be null.
    Utility::TrackMenus::addOutputMenus(
        menu, processor, engineOf(processor, track),
        [onEngine](int channel)
        { onEngine([channel](Playback::PlaybackEngine& engine) { engine.setOutputChannel(channel); }); },
        [onEngine](const juce::String& name)
        { onEngine([name](Playback::PlaybackEngine& engine) { engine.setMidiOutputName(name); }); });
}

void MainTrackComponent::addGridMenus(juce::PopupMenu& menu)
{
    auto& parameters = processor.getParameterManager();

    // Makes the callback for one parameter value. It copies the id's pointer and not its text, so
    // the id must outlive the menu. Unlike the output choices it is not tied to the shown track:
    // the parameter belongs to the processor and is set even if the strip has switched tracks.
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

        // Counts down with both ends included, so a range of 0 to 3 would list 3, 2, 1, 0.
        for (auto value = juce::roundToInt(grid.range.end); value >= juce::roundToInt(grid.range.start); --value)
            snap.addItem(grid.valueToText(static_cast<float>(value), maximumTextLength, grid), true, value == current,
                         setter(ParameterIds::gridSize, value));

        menu.addSubMenu("Snap Division", snap);
    }

    const auto& duration = parameters.getParamData(ParameterIds::chordDuration);
    const auto current = parameters.getInt(ParameterIds::chordDuration);
    juce::PopupMenu durations;
    durations.addSectionHeader("Absolute");

    // The index of a choice is also the value stored, so skipping or reordering entries must not
    // change i. Choices 0 to 9 stand under Absolute and the Relative header comes just before
    // choice 10; with ten choices or fewer it does not appear.
    for (int i = 0; i < duration.choices.size(); ++i)
    {
        if (i == firstRelativeDuration)
            durations.addSectionHeader("Relative");

        durations.addItem(duration.choices[i], true, i == current, setter(ParameterIds::chordDuration, i));
    }

    menu.addSubMenu("Chord Duration", durations);
}

void MainTrackComponent::createPopUpMenu(bool atMouse)
{
    auto menu = buildPopUpMenu();
    auto options =
        Style::defaultPopupMenuOptions(this).withStandardItemHeight(menuItemHeight).withMinimumWidth(menuMinimumWidth);

    // A right press on the row opens the menu where it was pressed, as its paste position is there.
    if (!atMouse)
        options = options.withTargetComponent(&menuButton);

    // The track shown at opening is remembered weakly and compared when the result arrives. If the
    // strip is gone, the track has been deleted or another one is shown, the result is dropped
    // instead of landing on the wrong track.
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
    // This shared pointer keeps the track alive until the end of the method, whatever the edits
    // below remove.
    const auto track = getShownTrack();

    // JUCE reports 0 for a menu closed without a choice and -1 for an item made from a text and a
    // callback, such as those of addGridMenus, whose work is done in the callback.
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
                // Opened inside the test, so a choice that finds nothing to remove starts no
                // transaction.
                const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                                 "ArrangeHeader::handleMenu");
                Utility::ClipActions::removeEmptySpaces(track->getClipUidsSortedByStart(), *track);
            }
            break;
        case selectAll:
            selectAllOf(*track);
            break;
        case lead:
        case follow:
        case autoSync:
            Utility::TrackMenus::chooseSyncItem(itemId, syncItems, processor, *this);
            break;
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
            // A sketch item's id is firstAddToSketch plus the sketch's index, so firstAddToSketch
            // + 2 gives sketch 2. The range test also turns away ids that belong to no item, and a
            // sketch is not added to itself. An ownSketch of -1 excludes nothing, since negative
            // values are already out.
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

// The clips go first, because a scene can only count as empty once its clips are gone. Both steps
// share one transaction.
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
    // A paste position counts for one paste only, as the flag is cleared below. With a position of
    // 8 set, the first paste goes to 8 and the next one, unless a new position is set, to the end
    // of the track.
    const auto position = hasPastePosition ? pastePosition : track.getEndTime();
    processor.getProject().getClipboard().paste(track, position, ActionContext::userEdit());
    hasPastePosition = false;
}

void MainTrackComponent::selectAllOf(Track& track)
{
    if (selection == nullptr)
        return;

    // Clearing and adding are marked as parts of one gesture, which finishSelectionGesture closes.
    // On a track without clips the old selection is still cleared.
    selection->clearSelection(Utility::SelectionGesture::continues);

    for (const auto& clip : clipsOf(track))
        selection->addItem(clip, Utility::SelectionGesture::continues);

    selection->finishSelectionGesture();
}
} // namespace Orvanta::UI::Layout
