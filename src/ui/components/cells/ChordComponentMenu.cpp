// The chord pad's context menu: what a right click on a pad offers, and carrying out the chosen item.

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/voicing/VoicingData.h"
#include "platform/FileChooser.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/edit/EditChordManager.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/clips/ClipActions.h"
#include "ui/utility/files/ChordSetFileChooser.h"

#include <cmath>
#include <limits>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
namespace ClipActions = Utility::ClipActions;

// Resolves the track inside the clip's own arrangement, because uids are counted per arrangement
// and would name another clip elsewhere. Returns null when that arrangement has no track for the
// clip, so callers check before they dereference.
std::shared_ptr<Track> trackHolding(const Clip& clip)
{
    const auto& arrangement = clip.getArrangement();
    const auto trackUid = arrangement.getTrackUidOfClip(clip.getUid());
    return trackUid != noUid ? arrangement.getTrack(trackUid) : nullptr;
}

// Compares two tick positions that may differ by rounding, since one of them comes from a
// multiplication. moveOrDuplicateScene() uses it to tell whether the scene already starts at the
// playhead.
bool sceneStartIsAt(double sceneStart, double position)
{
    // The smallest normal double as the absolute tolerance, one ulp as the relative one.
    const auto difference = std::abs(sceneStart - position);
    // The relative tolerance scales with the larger magnitude: around 1000 ticks it allows about
    // 2.2e-13, so 1000 and 1000.001 are different positions.
    return difference <= std::numeric_limits<double>::min()
           || difference <= std::numeric_limits<double>::epsilon() * std::max(std::abs(sceneStart), std::abs(position));
}
} // namespace

//======================================================================================================================
bool ChordComponent::isInAnalyseArrangement() const
{
    const auto shown = getClip();
    // Compares addresses, not uids. Without an analyse arrangement the right side is null, which
    // no reference's address equals, so the result is false.
    return shown != nullptr && &shown->getArrangement() == processor.getAnalyseArrangement().get();
}

// An empty selection passes, because no item contradicts the condition; only a gone clip, a pad
// without a selection, a missing master track or a stray item gives false.
bool ChordComponent::isSelectionOnMasterTrack() const
{
    const auto shown = getClip();

    if (shown == nullptr || selection == nullptr)
        return false;

    const auto master = shown->getArrangement().getMasterTrack();

    if (master == nullptr)
        return false;

    // The arrangement is compared before hasClip(), which sees only a uid: a clip of another
    // arrangement with the same uid would otherwise count as lying on this master track.
    for (const auto& selected : selection->getItems())
        if (selected == nullptr || &selected->getArrangement() != &shown->getArrangement()
            || !master->hasClip(selected->getUid()))
            return false;

    return true;
}

// Counts the selected clips whose end is not the start of another selected clip. An unbroken run
// has exactly one such clip, its last, so a second one means a hole. False also covers selections
// the question doesn't fit: an empty one, or one with a clip off this track.
bool ChordComponent::selectionHasGaps() const
{
    const auto shown = getClip();
    const auto track = shown != nullptr ? trackHolding(*shown) : nullptr;

    if (track == nullptr || selection == nullptr)
        return false;

    std::vector<Track::ClipPlacement> placements;

    // All placements are gathered first, because each end has to be compared with the start of
    // every selected clip, in whatever order they were selected.
    for (const auto& selected : selection->getItems())
    {
        if (selected == nullptr || &selected->getArrangement() != &shown->getArrangement()
            || !track->hasClip(selected->getUid()))
            return false;

        placements.push_back(track->getClipPlacement(selected->getUid()));
    }

    auto unfollowed = 0;

    for (const auto& placement : placements)
    {
        // With clips at 0-4, 4-8 and 12-16, the end 4 meets a start while 8 and 16 do not, so the
        // count is 2 and there is a gap. The comparison is exact, so even a tiny distance between
        // two clips counts as a gap.
        const auto end = placement.start + placement.length;
        const auto followed = std::any_of(placements.begin(), placements.end(),
                                          [end](const Track::ClipPlacement& other) { return other.start == end; });
        unfollowed += followed ? 0 : 1;
    }

    return unfollowed > 1;
}

std::optional<Uid> ChordComponent::getSceneOfClip() const
{
    const auto shown = getClip();
    return shown != nullptr ? shown->getArrangement().getSceneUidOfClip(shown->getUid()) : std::nullopt;
}

// The order comes from the track and not from the order of selecting, so front() is the earliest
// selected clip and back() the latest; doubleSelectionLength() relies on that.
std::vector<Uid> ChordComponent::selectedUidsOnTrackSorted(const Track& track) const
{
    // The selection spans arrangements and uids are counted per arrangement: only the clips that really lie on this
    // track count, never a clip elsewhere that happens to share a uid with one of its own.
    std::vector<Uid> uids;

    if (selection == nullptr)
        return uids;

    for (const auto uid : track.getClipUidsSortedByStart())
        if (const auto clip = track.getArrangement().getClip(uid); clip != nullptr && selection->contains(clip))
            uids.push_back(uid);

    return uids;
}

//======================================================================================================================
juce::PopupMenu ChordComponent::buildPopUpMenu() const
{
    const auto shown = getClip();
    const auto count = selection != nullptr ? static_cast<int>(selection->getItems().size()) : 0;
    const auto inAnalyse = isInAnalyseArrangement();
    const auto onMaster = isSelectionOnMasterTrack();
    const auto gaps = selectionHasGaps();
    // Editing is offered on the main track or in an editable lane. Pads of the analyse arrangement
    // get deleting and saving through their own condition below, but not editing.
    const auto editable = onMainTrack || inEditableLane;

    juce::PopupMenu menu;
    menu.addItem(selectAll, "Select All");
    menu.addItem(detect, "Detect");

    if (count > 1)
        menu.addItem(unselectAll, "Unselect All Chords");

    // An empty selection is treated like a single chord here, since the action opens this pad's
    // clip and not the selected ones.
    if (count <= 1)
        menu.addItem(editChord, "Edit Chord", editable);

    if (editable || inAnalyse)
        menu.addItem(deleteChord, "Delete Chord");

    if (count > 1 && editable && gaps)
        menu.addItem(removeEmptySpaces, "Remove Empty Spaces");

    // Both length items need an unbroken run: doubling places the clips back to back and only
    // fills its range exactly when there are no holes between them.
    if (onMainTrack && !gaps)
    {
        menu.addItem(doubleLength, "Double Length");
        menu.addItem(halfLength, "Half Length");
    }

    if (onMainTrack)
        menu.addItem(addToNewScene, "Add to New Scene");

    // Appending takes chords from anywhere, so a pad off the main track offers the submenu too.
    // Inserting and replacing at the playhead stay greyed out unless the whole selection lies on
    // the master track.
    if (!onMainTrack || onMaster)
    {
        juce::PopupMenu mainTrack;
        mainTrack.addItem(appendToMain, "Append");
        mainTrack.addItem(insertAtPlayhead, "Insert at Playhead Position", onMaster);
        mainTrack.addItem(replaceAtPlayhead, "Replace at Playhead Position", onMaster);
        menu.addSubMenu("Add to Main Track ...", mainTrack);
    }

    // The rows are numbered from firstSketch, and handleMenu() subtracts it again: id 12 is sketch
    // 0 and id 19 is sketch 7. More rows than that would run into removeEmptySpaces, which is id
    // 20.
    ClipActions::addSketchSubMenu(menu, processor, firstSketch, ClipActions::noSketch, true);

    if (onMainTrack && getSceneOfClip())
    {
        juce::PopupMenu scenes;
        scenes.addItem(moveSceneToPlayhead, "Move to playhead position");
        scenes.addItem(duplicateSceneAtPlayhead, "Duplicate at playhead position");
        menu.addSubMenu("Scenes...", scenes);
    }

    if (count < 2)
        menu.addItem(extractVoicing, "Extract Voicing");

    menu.addItem(applyExtractedVoicing, "Apply Extracted Voicing", ClipActions::hasExtractedVoicing(processor));

    if (editable || inAnalyse)
    {
        menu.addItem(saveAsUserChordSet, "Save As User Chord Set");

        if (inAnalyse)
            menu.addItem(removeDuplicateChords, "Remove Duplicate Chords");
    }

    juce::ignoreUnused(shown);
    return menu;
}

void ChordComponent::createPopUpMenu()
{
    auto menu = buildPopUpMenu();
    menu.setLookAndFeel(&getLookAndFeel());
    // A sync message, a rebuild of the lane or a state restore can delete the pad while its menu is open.
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(this),
                                   [safe = juce::Component::SafePointer<ChordComponent>(this)](int result)
                                   {
                                       if (safe != nullptr)
                                           safe->handleMenu(result);
                                   });
}

// The menu is answered later than it was built, so the selection or the clip may have changed
// meanwhile. That is why several items test their conditions again here or in their helpers
// instead of relying on having been offered.
void ChordComponent::handleMenu(int itemId)
{
    const auto shown = getClip();

    // A menu closed without a choice reports 0. The upper bound is the highest id of the enum, so
    // an item added after it must move this bound or it will be ignored.
    if (itemId <= 0 || itemId > duplicateSceneAtPlayhead || selection == nullptr || shown == nullptr)
        return;

    auto& undo = processor.getUndoManager();
    auto& arrangement = shown->getArrangement();
    const auto track = trackHolding(*shown);
    const auto selected = selection->getItems();

    // The sketch ids form a range and are handled before the switch, which has no cases for them.
    if (itemId >= firstSketch && itemId <= lastSketch)
    {
        const UndoManager::ScopedTransaction transaction(undo, "ChordComponent::handleMenu");
        ClipActions::addToSketch(processor, itemId - firstSketch, selected);
        return;
    }

    switch (itemId)
    {
        case selectAll:
            if (track != nullptr)
            {
                // Clearing and adding are marked as continuing and closed once at the end, so the
                // whole change is one selection gesture. It replaces the selection with the clips
                // of this pad's track, dropping those selected elsewhere.
                selection->clearSelection(Utility::SelectionGesture::continues);

                for (const auto uid : track->getClipUidsSortedByStart())
                    if (auto clip = arrangement.getClip(uid))
                        selection->addItem(std::move(clip), Utility::SelectionGesture::continues);

                selection->finishSelectionGesture();
            }
            break;

        case detect:
            ClipActions::detectScaleOfClips(processor, selected);
            break;

        case editChord:
            processor.getEditChordManager().editClip(shown);
            break;

        case insertAtPlayhead:
        case replaceAtPlayhead:
            // Tested again, since the item was greyed out only according to the selection at the
            // time the menu was built.
            if (isSelectionOnMasterTrack())
                ClipActions::insertAtPlayhead(processor, selected, arrangement,
                                              itemId == insertAtPlayhead ? ClipActions::PasteMode::insert
                                                                         : ClipActions::PasteMode::replace);
            break;

        case unselectAll:
            selection->clearSelection(Utility::SelectionGesture::finished);
            break;

        case deleteChord:
            // Destroys this pad: nothing of it may be touched afterwards.
            deleteButtonPressed();
            return;

        case addToNewScene:
            addSelectionToNewScene();
            break;

        case appendToMain:
        {
            const UndoManager::ScopedTransaction transaction(undo, "ChordComponent::handleMenu");

            // Only a pad in an editable main lane whose whole selection is on the master track
            // takes the first path, which also hands over the arrangement. Any other source goes
            // through the chord path.
            if (inEditableLane && onMainTrack && isSelectionOnMasterTrack())
                ClipActions::appendToMainTrack(processor, selected, arrangement);
            else
                ClipActions::appendChordsToMainTrack(processor, ClipActions::Clips(selected));

            break;
        }

        case removeEmptySpaces:
            if (track != nullptr)
                removeSelectionGaps(*track);
            break;

        case extractVoicing:
            extractVoicingOf(*shown);
            break;

        case applyExtractedVoicing:
        {
            const UndoManager::ScopedTransaction transaction(undo, "ChordComponent::ApplyExtractedVoicing");
            ClipActions::applyExtractedVoicing(selected);
            break;
        }

        case saveAsUserChordSet:
            saveAsChordSet(*shown);
            break;

        case removeDuplicateChords:
            removeDuplicatesOfDetection();
            break;

        case doubleLength:
            if (track != nullptr)
                doubleSelectionLength(*track);
            break;

        case halfLength:
            if (track != nullptr)
                halveSelectionLength(*track);
            break;

        case moveSceneToPlayhead:
        case duplicateSceneAtPlayhead:
            moveOrDuplicateScene(*shown, itemId == duplicateSceneAtPlayhead);
            break;

        // Ids inside the accepted range without a menu item, such as 4 and 5, end here and change
        // nothing.
        default:
            break;
    }
}

//======================================================================================================================
void ChordComponent::addSelectionToNewScene()
{
    // The new scene spans from the earliest start to the latest end of the selected clips of the
    // main arrangement, holes included: clips at 0-960 and 1920-2880 give a scene at 0 with length
    // 2880.
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ChordComponent::handleMenu");
    // The extremes start inverted, so the first clip replaces both. If no clip contributes, end
    // minus start stays negative and the check after the loop creates no scene.
    auto start = std::numeric_limits<double>::max();
    auto end = std::numeric_limits<double>::lowest();

    for (const auto& clip : selection->getItems())
    {
        // Positions of another arrangement lie on a different timeline and would distort the span,
        // so those clips are skipped.
        if (clip == nullptr || &clip->getArrangement() != main)
            continue;

        if (const auto holder = trackHolding(*clip))
        {
            const auto placement = holder->getClipPlacement(clip->getUid());
            start = std::min(start, placement.start);
            end = std::max(end, placement.start + placement.length);
        }
    }

    // Requires a positive length, a start below the int maximum and an end that is not negative. A
    // span that begins before 0 but reaches 0 or beyond still passes.
    if (end - start > 0.0 && start < std::numeric_limits<int>::max() && end >= 0.0)
        main->createSceneNamed(start, end - start, {}, ActionContext::userEdit());
}

void ChordComponent::removeSelectionGaps(Track& track)
{
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ChordComponent::handleMenu");

    // Checked again at the time of the choice; without gaps, or with a selected clip off the
    // track, nothing moves.
    if (selectionHasGaps())
        ClipActions::removeEmptySpaces(selectedUidsOnTrackSorted(track), track);
}

// Takes the voicing from this pad's own clip, not from the selection, following sequence,
// transformed chord and chord. If any of them is missing, the voicing extracted before stays as it
// is.
void ChordComponent::extractVoicingOf(const Clip& shown)
{
    const auto* sequence = shown.getNoteSequence();
    const auto transformed = sequence != nullptr ? sequence->getTransformedChord() : nullptr;
    const auto chord = transformed != nullptr ? transformed->getChord(false) : nullptr;

    if (chord != nullptr)
        processor.setExtractedVoicing(Voicing::Data(chord));
}

void ChordComponent::saveAsChordSet(const Clip& shown)
{
    const auto master = shown.getArrangement().getMasterTrack();

    if (master == nullptr)
        return;

    auto uids = selectedUidsOnTrackSorted(*master);

    // One selected chord stands for the whole master track, while two or more save just
    // themselves, in order of their start.
    if (uids.size() == 1)
        uids = master->getClipUidsSortedByStart();

    // Held by the pad and not by this function, because the dialog is still open after the call
    // returns.
    if (fileChooser == nullptr)
        fileChooser = std::make_unique<Platform::FileChooser>();

    // The callback holds the processor, the arrangement's uid and a copy of the clip uids, but
    // neither the pad nor the clip, so saving does not depend on this pad when the file is chosen.
    Utility::ChordSetFileChooser::launchSaveDialog(
        processor, *fileChooser,
        [&owner = processor, arrangementUid = shown.getArrangement().getUid(), uids](const juce::File& file)
        { owner.saveChordSetFile(file, arrangementUid, uids); });
}

// Keeps the first of the chords with equal pitches and deletes the later ones. It works on the
// whole master track of the analyse arrangement, whatever is selected.
void ChordComponent::removeDuplicatesOfDetection()
{
    const auto analyse = processor.getAnalyseArrangement();
    const auto master = analyse != nullptr ? analyse->getMasterTrack() : nullptr;

    if (master == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                     "ChordComponent::RemoveDuplicateChords");
    std::set<std::vector<std::uint8_t>> seen;
    std::vector<Uid> duplicates;

    for (const auto uid : master->getClipUidsSortedByStart())
    {
        const auto* sequence = analyse->getNoteSequence(uid);
        // Clips without a chord are passed over, so they are neither deleted nor compared.
        const auto chord = sequence != nullptr && sequence->isChord() ? sequence->getSlaveChord() : nullptr;

        if (chord == nullptr)
            continue;

        // Sorting makes the order of the notes irrelevant: 67, 60, 64 equals 60, 64, 67. Pitches
        // are compared as they are, so the inversion 64, 67, 72 remains a different chord.
        auto pitches = chord->getMidiPitches();
        std::sort(pitches.begin(), pitches.end());

        // insert() reports false when the pitches are already in the set. The uid is only noted
        // here, and the deleting waits until the walk over the track is done.
        if (!seen.insert(pitches).second)
            duplicates.push_back(uid);
    }

    // Deleting the clicked pad's clip destroys this pad with its lane's next update; the locals carry on alone.
    for (const auto uid : duplicates)
        analyse->deleteClip(uid, ActionContext::userEdit());

    // The uids are read anew after the deletions, so all remaining clips are passed on. Without
    // duplicates the track keeps the spaces it had.
    if (!duplicates.empty())
        ClipActions::removeEmptySpaces(master->getClipUidsSortedByStart(), *master);
}

// Stretches the selected run to twice its length from the same start. Clips at 0-4 and 4-8 have
// span 8: the range 8-16 is cleared, the second clip goes to 8-16 and the first to 0-8.
void ChordComponent::doubleSelectionLength(Track& track)
{
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ChordComponent::DoubleLength");
    const auto uids = selectedUidsOnTrackSorted(track);

    // front() and back() below are undefined on an empty vector.
    if (uids.empty())
        return;

    const auto start = track.getClipStart(uids.front());
    const auto last = track.getClipPlacement(uids.back());
    const auto end = last.start + last.length;
    const auto span = end - start;
    track.clearInterval(end, span, uids, Track::noGrid, ActionContext::userEdit());

    // Starts at the new end of the run and works backwards, so each clip moves into free room
    // before the one ahead of it grows. Going forwards, the first clip would grow to 0-8 over the
    // second, still at 4-8.
    auto position = start + 2.0 * span;

    for (auto uid = uids.rbegin(); uid != uids.rend(); ++uid)
    {
        // The old length must be read before setClipLength() changes it. In an unbroken run the
        // doubled lengths add up to twice the span, so the first clip lands exactly on its old
        // start.
        const auto length = track.getClipPlacement(*uid).length;
        position -= 2.0 * length;
        track.setClipStart(*uid, position, ActionContext::userEdit());
        track.setClipLength(*uid, 2.0 * length, ActionContext::userEdit());
    }
}

void ChordComponent::halveSelectionLength(Track& track)
{
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ChordComponent::HalfLength");
    const auto uids = selectedUidsOnTrackSorted(track);

    // Each clip shrinks in place, so 0-4 and 4-8 become 0-2 and 4-6. Closing the spaces afterwards
    // is what joins the run again.
    for (const auto uid : uids)
        track.setClipLength(uid, track.getClipPlacement(uid).length * 0.5, ActionContext::userEdit());

    ClipActions::removeEmptySpaces(uids, track);
}

// Acts on the scene that holds this pad's clip; the selection plays no part.
void ChordComponent::moveOrDuplicateScene(const Clip& shown, bool duplicate)
{
    const auto sceneUid = getSceneOfClip();
    auto& arrangement = shown.getArrangement();
    const auto scene = sceneUid ? arrangement.getScene(*sceneUid) : nullptr;

    if (scene == nullptr)
        return;

    // The transport counts in quarter notes and scenes in ticks, so the position is converted
    // before it is compared or used as a target.
    const auto position = processor.getTransport().getPositionInQuarterNotes() * ticksPerQuarterNote;

    // Applies to duplicating as well as moving: with the playhead on the scene's own start,
    // neither does anything.
    if (sceneStartIsAt(scene->getStart(), position))
        return;

    if (duplicate)
        arrangement.duplicateScene(*sceneUid, position, ActionContext::userEdit());
    else
        arrangement.moveSceneAndContent(*sceneUid, position, ActionContext::userEdit());
}
} // namespace Orvanta::UI::Components
