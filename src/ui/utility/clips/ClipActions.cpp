/*
 * Carries sets of clips from one row to another and tidies the rows they lie on. The clips arrive
 * as a std::set of shared pointers, which is ordered by address, so whatever places them sorts
 * them by start first. They then go down end to end in equal slots through copyClipsToTrack(), or
 * keep their spacing and lengths through placeClipsOnTrack(); both place copies made in the
 * target's arrangement. addToSketchAction() and pasteToMain() open an undo step themselves, while
 * the other edits leave that to the caller.
 */
#include "ui/utility/clips/ClipActions.h"

#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/utility/clips/CopyClipsToTrack.h"

namespace Orvanta::UI::Utility::ClipActions
{
namespace
{
namespace Ids = ParameterIds;
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;
using Plugin::PluginAudioProcessor;

// The strip's value for the main track; the values for the sketch rows come from
// getSectionCIndex().
constexpr int mainTrackChoice = 0;

/** The results of the "Replace or Append?" question. */
enum class SketchAnswer
{
    // These are compared with the int that the prompt hands to its callback. Anything but 1 or 2
    // leaves the row as it is.
    cancel = 0,
    replace = 1,
    append = 2
};

// Null for a clip that is in an arrangement but placed on no track, so callers have to test the
// result.
std::shared_ptr<Track> trackHolding(const Clip& clip)
{
    const auto& arrangement = clip.getArrangement();
    const auto trackUid = arrangement.getTrackUidOfClip(clip.getUid());
    return trackUid != Core::Sequencer::noUid ? arrangement.getTrack(trackUid) : nullptr;
}

double startOnItsTrack(const Clip& clip)
{
    const auto track = trackHolding(clip);
    return track != nullptr ? track->getClipStart(clip.getUid()) : 0.0;
}

std::shared_ptr<Track> mainTrackOf(const PluginAudioProcessor& processor)
{
    const auto* main = processor.getMainArrangement();
    return main != nullptr ? main->getMasterTrack() : nullptr;
}

// The chord duration is kept in quarter notes and tracks measure in ticks: a duration of 4 gives 4
// * ticksPerQuarterNote.
double chordSlotTicks(const PluginAudioProcessor& processor)
{
    return processor.getChordDurationInPpq() * Core::Sequencer::ticksPerQuarterNote;
}

void showInMainTrackStrip(PluginAudioProcessor& processor, int choice)
{
    processor.getParameterManager().setValue(Ids::sectionCTrackSelection, static_cast<float>(choice));
}

// Empty when there is no manager; locking it then gives null, the same as for a row that has gone.
std::weak_ptr<Arrangement> sketchArrangement(const PluginAudioProcessor& processor, int index)
{
    const auto rows = processor.getCreateArrangementManager();
    return rows != nullptr ? rows->getSketchTrack(index) : std::weak_ptr<Arrangement> {};
}

/** Runs once the user has said whether the chords already in the row go. Does nothing when the row has gone. */
void addToSketchAction(PluginAudioProcessor& processor, const std::weak_ptr<Arrangement>& sketch, const Clips& clips,
                       SketchAnswer answer)
{
    // Locked for the whole edit, since the user may have taken any length of time to answer.
    const auto arrangement = sketch.lock();

    if (arrangement == nullptr)
        return;

    // Opened before the old chords go, so that one undo brings them back and takes the new ones
    // away.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ClipActions::addToSketch");
    const auto track = arrangement->getMasterTrack();

    if (track == nullptr)
        return;

    // Sorted while they are still placed: the chords may be this row's own, and detached they would have no order.
    auto sorted = sortClips(clips);

    // Detached, where deleteAllClips() deletes: the chords to copy may be among them and are still
    // needed below.
    if (answer == SketchAnswer::replace)
        for (const auto uid : track->getClipUidsSortedByStart())
            track->detachClip(uid, ActionContext::userEdit());

    const auto slot = chordSlotTicks(processor);

    if (slot <= 0.0)
        return;

    // Measured after a replace has emptied the row. A slot that is partly filled counts as used:
    // with slots of 100 and a last clip ending at 250, 2.5 rounds up to 3, which leaves room for
    // 5. A row that already reaches past its 8 slots would give a negative room, hence the max.
    const auto& placed = track->getPlacedClips();
    const auto used = placed.empty() ? 0 : static_cast<int>(std::ceil(placed.back().getEnd() / slot));
    const auto room = static_cast<std::size_t>(std::max(maxSketchSlots - used, 0));

    // The list is in order of start, so the latest chords are the ones dropped.
    if (sorted.size() > room)
        sorted.resize(room);

    copyClipsToTrack(sorted, *track, slot);

    // Without a choice for this row the strip keeps showing what it did.
    if (const auto choice = processor.getSectionCIndex(arrangement->getUid()))
        showInMainTrackStrip(processor, *choice);
}

// Clearing and adding are parts of one gesture, closed once at the end. Uids that the main
// arrangement doesn't know are passed over, and an empty list leaves nothing selected.
void selectOnly(PluginAudioProcessor& processor, const std::vector<Uid>& clipUids)
{
    auto& selection = processor.getClipSelection();
    selection.clearSelection(SelectionGesture::continues);

    if (const auto* main = processor.getMainArrangement())
        for (const auto uid : clipUids)
            if (auto clip = main->getClip(uid))
                selection.addItem(std::move(clip), SelectionGesture::continues);

    selection.finishSelectionGesture();
}
} // namespace

void addSketchSubMenu(juce::PopupMenu& menu, const PluginAudioProcessor& processor, int baseItemId,
                      int sketchToLeaveOut, bool enabled)
{
    juce::PopupMenu sketches;

    // Leaving a row out makes a gap in the ids and doesn't shift the later ones. With a base of
    // 100 and row 2 left out they run 100, 101, 103 and so on to 106, so the id less the base is
    // still the index for addToSketch(). noSketch matches no index and keeps all the rows.
    for (int index = 0; index < numSketches; ++index)
        if (index != sketchToLeaveOut)
            sketches.addItem(baseItemId + index, "Add To Sketch: " + getSketchName(processor, index));

    menu.addSubMenu("Add to Sketch ...", sketches, enabled);
}

void addToSketch(PluginAudioProcessor& processor, int sketchIndex, const Clips& clips)
{
    const auto sketch = sketchArrangement(processor, sketchIndex);
    const auto arrangement = sketch.lock();

    if (arrangement == nullptr)
        return;

    const auto track = arrangement->getMasterTrack();

    if (track == nullptr || track->getPlacedClips().empty())
    {
        // There is nothing to ask about, and replacing in an empty row detaches nothing. A missing
        // track is turned away inside the call.
        addToSketchAction(processor, sketch, clips, SketchAnswer::replace);
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::QuestionIcon)
                             .withTitle("Replace or Append?")
                             .withMessage("Sketch: " + getSketchName(processor, sketchIndex)
                                          + " already contains chords. Replace them or append to the end?")
                             .withButton("Replace")
                             .withButton("Append")
                             .withButton("Cancel");

    // The row is held weakly, so that one removed meanwhile makes the answer do nothing.
    Plugin::showPrompt(processor.getActiveEditor(), options,
                       [&processor, sketch, clips](int result)
                       {
                           // The callback has its own copy of the set, so the clips stay alive
                           // while the question is open.
                           const auto answer = static_cast<SketchAnswer>(result);

                           if (answer == SketchAnswer::replace || answer == SketchAnswer::append)
                               addToSketchAction(processor, sketch, clips, answer);
                       });
}

void appendToMainTrack(PluginAudioProcessor& processor, const Clips& clips, const Arrangement& source)
{
    // The main track is needed here only for its end, where there is nothing for replace mode to
    // clear.
    if (const auto main = mainTrackOf(processor))
        pasteToMain(processor, clips, source, main->getEndTime(), PasteMode::replace);
}

void insertAtPlayhead(PluginAudioProcessor& processor, const Clips& clips, const Arrangement& source, PasteMode mode)
{
    pasteToMain(processor, clips, source, processor.getPlayheadTicksOnGrid(), mode);
}

void pasteToMain(PluginAudioProcessor& processor, const Clips& clips, const Arrangement& source, double position,
                 PasteMode mode)
{
    const auto main = mainTrackOf(processor);

    // Checked before the undo step is opened and before the selection and the strip are touched.
    if (main == nullptr || source.getMasterTrack() == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ClipActions::pasteToMain");
    // The returned uids belong to the copies, so the selection ends up on what was pasted and not
    // on the sources.
    selectOnly(processor, placeClipsOnTrack(clips, source, *main, position, mode));
    showInMainTrackStrip(processor, mainTrackChoice);
}

void appendChordsToMainTrack(PluginAudioProcessor& processor, const Clips& clips)
{
    // Unlike appendToMainTrack(), this drops the gaps and lengths of the sources: with slots of
    // 100, chords starting at 0 and 500 land at the track's end and 100 after it.
    if (const auto main = mainTrackOf(processor))
        copyClipsToTrack(sortClips(clips), *main, chordSlotTicks(processor));
}

void deleteAllClips(Track& track, ClipSelection* selection)
{
    auto& arrangement = track.getArrangement();
    const auto context = Core::Sequencer::ActionContext::userEdit();
    auto deselected = false;

    for (const auto uid : track.getClipUidsSortedByStart())
    {
        // The handle has to be fetched while the arrangement still has the clip, because the
        // selection is searched by handle and not by uid.
        if (const auto clip = arrangement.getClip(uid);
            selection != nullptr && clip != nullptr && selection->contains(clip))
        {
            selection->removeItem(clip, SelectionGesture::continues);
            deselected = true;
        }

        arrangement.deleteClip(uid, context);
    }

    // Only set when there is a selection, so the pointer needs no second test. If no selected clip
    // was met, no gesture was begun and none is closed.
    if (deselected)
        selection->finishSelectionGesture();
}

void removeEmptySpaces(const std::vector<Uid>& clipUids, Track& track)
{
    if (clipUids.empty())
        return;

    // The first clip stays put and each later one starts where the one before it ends: starts of
    // 10, 20 and 40 with lengths 4, 6 and 5 become 10, 14 and 20. The order of the list decides
    // the order on the track.
    auto start = track.getClipStart(clipUids.front());

    for (const auto uid : clipUids)
    {
        track.setClipStart(uid, start, ActionContext::userEdit());
        start += track.getClipLength(uid);
    }
}

bool hasExtractedVoicing(const PluginAudioProcessor& processor)
{
    using Core::Sequencer::Voicing::Data;
    // Either end of the range can still be unset, and without any pitch entries there is nothing
    // to lay over a chord.
    const auto& voicing = processor.getProject().getExtractedVoicing();
    return voicing.lowestNote != Data::noNote && voicing.highestNote != Data::noNote && !voicing.pitchToOctaves.empty();
}

void applyExtractedVoicing(const Clips& clips)
{
    using Core::Sequencer::Voicing::Mode;
    using Core::Sequencer::Voicing::Transform;

    for (const auto& clip : clips)
    {
        const auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

        if (sequence == nullptr || !sequence->isChord())
            continue;

        // This handle keeps the transform alive while the raw pointer below is in use.
        const auto found = sequence->getTransformOfType(Core::Sequencer::TransformType::voicing).lock();

        // The cast gives null for a missing transform as well as for one of another class, so both
        // are skipped.
        if (auto* voicing = dynamic_cast<Transform*>(found.get()))
            voicing->setMode(Mode::extracted, Transform::Extracted::copyFromProject, ActionContext::userEdit());
    }
}

void detectScaleOfClips(PluginAudioProcessor& processor, const Clips& clips)
{
    Core::MusicTheory::ChordList chords;

    // Chords are taken in the order of the set, not by start, and one that occurs in several clips
    // is handed over each time.
    for (const auto& clip : clips)
        if (const auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
            sequence != nullptr && sequence->isChord())
            if (const auto chord = sequence->getChord())
                if (auto theoryChord = chord->getChord(true))
                    chords.push_back(std::move(theoryChord));

    Core::MusicTheory::ScaleAnalyser analyser;
    analyser.setChords(std::move(chords));
    analyser.analyse();
    // Replaces the analysis on the Browse page even when none of the clips held a chord.
    processor.getBrowse().setScaleAnalysis(analyser.getResults(), State::Browse::SelectFirstScale::yes);
}

juce::String getSketchName(const PluginAudioProcessor& processor, int index)
{
    const auto& labels = processor.getCreate().getSketchLabels();
    // Turns away negative indices, noSketch among them, as well as those past the last label.
    return juce::isPositiveAndBelow(index, labels.size()) ? labels[index] : juce::String();
}

//======================================================================================================================
ClipsExtent getClipsExtent(const Clips& clips)
{
    ClipsExtent extent;
    // Starting from the infinities lets the first clip set both ends. If no clip is on a track,
    // earliest stays above latest and the extent keeps its zeros.
    auto earliest = std::numeric_limits<double>::infinity();
    auto latest = -std::numeric_limits<double>::infinity();
    const Arrangement* arrangement = nullptr;
    std::optional<Uid> trackUid;

    for (const auto& clip : clips)
    {
        const auto track = clip != nullptr ? trackHolding(*clip) : nullptr;

        // One clip without a track is enough to clear the flag, but the others are still measured.
        if (track == nullptr)
        {
            extent.onOneTrack = false;
            continue;
        }

        if (arrangement == nullptr)
            arrangement = &clip->getArrangement();

        if (!trackUid)
            trackUid = track->getUid();

        // The first placed clip sets the arrangement and track that the rest are held against.
        // Once false, the flag stays false; for an empty set it stays true.
        extent.onOneTrack = extent.onOneTrack && arrangement == &clip->getArrangement() && trackUid == track->getUid();

        const auto placement = track->getClipPlacement(clip->getUid());
        // Clips at 100 with length 50 and at 300 with length 100 give a start of 100 and a span of
        // 300.
        earliest = std::min(earliest, placement.start);
        latest = std::max(latest, placement.start + placement.length);
    }

    if (earliest <= latest)
    {
        extent.start = earliest;
        extent.span = latest - earliest;
    }

    return extent;
}

std::vector<Uid> placeClipsOnTrack(const Clips& clips, const Arrangement& source, Track& target, double position,
                                   PasteMode mode)
{
    const auto extent = getClipsExtent(clips);
    const auto sourceTrack = source.getMasterTrack();

    if (!extent.onOneTrack || extent.span < 0.0 || sourceTrack == nullptr)
        return {};

    const auto context = ActionContext::userEdit();
    // Until they are attached, the start kept here is the distance from the earliest clip, not a
    // place on the target.
    std::vector<Track::PlacedClip> copies;

    for (const auto& clip : sortClips(clips))
    {
        if (&clip->getArrangement() != &source)
            continue;

        // Read before copying, so that a clip that will not be placed leaves no copy behind.
        const auto placement = sourceTrack->getClipPlacement(clip->getUid());
        const auto offset = placement.start - extent.start;

        // The extent starts at the earliest clip, so an offset is negative only if the source's
        // master track places the clip differently from the track that holds it.
        if (offset < 0.0 || placement.length <= 0.0)
            continue;

        if (const auto copy = target.getArrangement().copyClip(clip, context); copy != Core::Sequencer::noUid)
            copies.push_back({ copy, offset, placement.length, placement.contentOffset });
    }

    // All reading and copying is finished before the target changes. This matters when the clips
    // come from the target itself, and it leaves the target whole when there is nothing to place.
    if (copies.empty())
        return {};

    const auto start = std::max(position, 0.0);

    // The whole span is cleared or opened up, gaps included. For clips at 100 to 150 and 300 to
    // 400 pasted at 1000, that is 1000 to 1300, with the copies at 1000 and 1200.
    if (mode == PasteMode::insert)
        target.insertTime(start, extent.span, context);
    else
        target.clearInterval(start, extent.span, {}, Track::noGrid, context);

    std::vector<Uid> placed;

    for (const auto& copy : copies)
    {
        target.attachClip(copy.clipUid, { start + copy.start, copy.length, copy.contentOffset }, context);
        placed.push_back(copy.clipUid);
    }

    return placed;
}

std::vector<std::shared_ptr<Clip>> sortClips(const Clips& clips)
{
    std::vector<std::pair<double, std::shared_ptr<Clip>>> byStart;

    // Null handles are dropped here, which lets placeClipsOnTrack() use the result without testing
    // each clip.
    for (const auto& clip : clips)
        if (clip != nullptr)
            byStart.emplace_back(startOnItsTrack(*clip), clip);

    // Stable, so clips with the same start stay in the order of the set.
    std::ranges::stable_sort(byStart, {}, &decltype(byStart)::value_type::first);

    std::vector<std::shared_ptr<Clip>> sorted;
    sorted.reserve(byStart.size());

    for (auto& [start, clip] : byStart)
        sorted.push_back(std::move(clip));

    return sorted;
}
} // namespace Orvanta::UI::Utility::ClipActions
