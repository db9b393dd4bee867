// The drop side of the track lane: which dragged clips it takes, how a drop becomes a plan, and how the plan changes
// the document. The preview and the drop build the plan from the same stored points, so what is shown is what drops.

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "playback/recording/MidiCaptureBuffer.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/style/Palette.h"
#include "ui/utility/CapturedMidiHolder.h"
#include "ui/utility/PollerWaker.h"

#include <cmath>

namespace Orvanta::UI::Base
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

// Both values go to JUCE's Viewport::autoScroll on each drag move: the first is the width in
// pixels of the active strip along the view's edges, the second the largest step of a single call.
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 10;
constexpr float previewCorner = 4.0f;
const juce::String importedClipName { "imported" };

// Looks the track up through the clip's own arrangement, so it also works for clips dragged in
// from another arrangement. The callers test the result for null before they use it.
std::shared_ptr<Track> trackOf(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
}

/** One dragged clip where it lies now. */
struct ClipPlacement
{
    std::shared_ptr<Clip> clip;
    std::shared_ptr<Track> track;
    double start = 0.0;
    double length = 0.0;
    double contentOffset = 0.0;
};

// Takes a snapshot: the numbers stay as they were read when later edits move or cut the clip,
// which the drop code relies on. Empty when the clip's track cannot be found, and the callers then
// leave the clip out.
std::optional<ClipPlacement> placementOf(const std::shared_ptr<Clip>& clip)
{
    const auto owner = trackOf(*clip);

    if (owner == nullptr)
        return {};

    const auto placement = owner->getClipPlacement(clip->getUid());
    return ClipPlacement { clip, owner, placement.start, placement.length, placement.contentOffset };
}

// The arrangements are compared first because a track uid is looked up within one arrangement, and
// equal uids from two arrangements would prove nothing.
bool onSameTrack(const Clip& a, const Clip& b)
{
    return &a.getArrangement() == &b.getArrangement()
           && a.getArrangement().getTrackUidOfClip(a.getUid()) == b.getArrangement().getTrackUidOfClip(b.getUid());
}
} // namespace

// The outcome of one look at the drag, built anew by computeDropPlan for each preview and for the
// drop. It describes the document as it was then, so it must not be kept across an edit.
struct TrackComponent::DropPlan
{
    ClipPtr firstClip;
    std::vector<ClipPtr> clips;
    // The position in ticks where the earliest dragged clip is to start. dropX and snappedX are
    // the same drop in lane pixels, before and after snapping.
    double snappedTick = 0.0;
    float dropX = 0.0f;
    float snappedX = 0.0f;
    // Points at a cell that the lane owns, so it is valid only until the lane's cells change. The
    // drop takes the clip out of it before the first edit.
    Cell* cellUnderDrop = nullptr;
    bool sameArrangement = false;
    bool withinThisTrack = false;
    bool singleArrangement = false;
    bool singleSourceTrack = false;
    bool copy = false;
    // True when the clips come from several tracks of the lane's own arrangement. They then land
    // on the tracks they came from, not on this lane, and with Alt held it is copies that do so.
    bool multiTrackMove = false;
    bool fromSuggestions = false;
    bool ontoSelectedCell = false;
    DropMode mode = DropMode::place;
    // Set only when singleSourceTrack holds, and even then null if that track could not be found.
    // isDropValid tells these cases apart.
    std::shared_ptr<Track> sourceTrack;
    std::shared_ptr<Track> laneTrack;
};

struct TrackComponent::DraggedFacts
{
    // Serves only to recognise the same set of clips in the next preview. The pointers are
    // compared, not followed.
    std::vector<Clip*> clips;
    bool singleArrangement = false;
    bool singleSourceTrack = false;
    std::shared_ptr<Track> sourceTrack;

    /** Where the dragged clips lie now, in order of start. */
    std::vector<ClipPlacement> placements;
};

// Returns the cached facts as long as the same clips come in the same order, so a steady drag
// costs one comparison for each preview. The cached placements do not follow edits made meanwhile,
// so the drag's enter, exit and drop each discard them. Null for an empty set.
std::shared_ptr<const TrackComponent::DraggedFacts>
TrackComponent::findDraggedFacts(const std::vector<ClipPtr>& clips) const
{
    const auto same = draggedFacts != nullptr
                      && std::ranges::equal(draggedFacts->clips, clips, {}, {}, [](const auto& c) { return c.get(); });

    if (same || clips.empty())
        return same ? draggedFacts : nullptr;

    auto facts = std::make_shared<DraggedFacts>();
    const auto& front = *clips.front();

    for (const auto& clip : clips)
    {
        facts->clips.push_back(clip.get());

        if (auto placement = placementOf(clip))
            facts->placements.push_back(std::move(*placement));
    }

    facts->singleArrangement = std::ranges::all_of(clips, [&front](const auto& clip)
                                                   { return &clip->getArrangement() == &front.getArrangement(); });
    facts->singleSourceTrack =
        std::ranges::all_of(clips, [&front](const auto& clip) { return onSameTrack(*clip, front); });

    // Left null for clips of several tracks, where no one track could stand for them all.
    if (facts->singleSourceTrack)
        facts->sourceTrack = trackOf(front);

    // The preview draws its ghosts in this order and joins neighbours, which works only when they
    // come sorted by start. The stable sort keeps clips with equal starts in the order of the
    // drag.
    std::ranges::stable_sort(facts->placements, {}, &ClipPlacement::start);
    draggedFacts = facts;
    return facts;
}

//======================================================================================================================
bool TrackComponent::isInterestedInClip(const ClipPtr& clip)
{
    const auto shown = getTrack();

    // A clip without a note sequence is refused here because the chord test below reads that
    // sequence.
    if (shown == nullptr || clip == nullptr || clip->getNoteSequence() == nullptr)
        return false;

    // Arrangements are told apart by address. Lanes of other arrangements than the main one take
    // clips only after setAcceptsAnyArrangement(true).
    const auto inMain = &shown->getArrangement() == processor.getMainArrangement();

    if (!inMain && !acceptsAnyArrangement)
        return false;

    // The main track takes chords, every other lane clips that are not chords.
    return !shown->isMaster() != clip->getNoteSequence()->isChord();
}

bool TrackComponent::isInterestedInDragSource(const SourceDetails& details)
{
    // The base class decides first about drags of clips. What it declines can still be the drag of
    // a whole track or of captured MIDI, which the lines below accept on any lane but a master
    // one.
    if (ClipDropTarget::isInterestedInDragSource(details))
        return true;

    if (!Utility::DraggedItemInfo::isDraggedItemInfo(details.description))
        return false;

    const auto shown = getTrack();
    return Utility::DraggedItemInfo::fromVar(details.description).isTrackDrag && shown != nullptr && !shown->isMaster();
}

void TrackComponent::clipDragEnter(const ClipPtr&, juce::Point<int>, juce::Point<float>)
{
    // The facts are dropped on entry because clips may have been edited since the last drag, and
    // the comparison of pointers in findDraggedFacts would not notice that.
    dragOver = true;
    draggedFacts.reset();
    wakePollers();
    repaint();
}

void TrackComponent::clipDragExit(const ClipPtr&, juce::Point<int>, juce::Point<float>)
{
    dragOver = false;
    draggedFacts.reset();
    wakePollers();
    repaint();
}

void TrackComponent::wakePollers()
{
    // The header shows where the drag would land.
    if (auto* waker = findParentComponentOfClass<Utility::PollerWaker>())
        waker->wakePollers();
}

// Only stores the state of the drag and asks for a repaint. The plan is worked out from these
// members by drawDropPreview, and once more by clipDropped, so both must be kept in step with what
// is stored here.
void TrackComponent::clipDragMove(const ClipPtr& firstClip, const std::vector<ClipPtr>& clips,
                                  juce::Point<int> imagePosition, juce::Point<float> snappedPosition)
{
    draggedFirstClip = firstClip;
    wakePollers();
    draggedClips.assign(clips.begin(), clips.end());
    dropPoint = imagePosition.toFloat();
    snappedDropPoint = snappedPosition;
    repaint();

    // Towards the pointer, wherever the dragged cells were grabbed: by their left edge, a cell held by its right end
    // could never be carried past the right end of the view.
    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
    {
        // autoScroll expects coordinates of the viewport, while the pointer position is given in
        // those of this lane, which itself moves as the view scrolls.
        const auto mouse = viewport->getLocalPoint(this, getDragPointerPosition());
        viewport->autoScroll(mouse.x, mouse.y, autoScrollBorder, autoScrollSpeed);
    }
}

//======================================================================================================================
bool TrackComponent::isStartOccupied(double tick) const
{
    // Tells whether an unselected clip starts exactly at the tick, which turns a drop there into
    // an insert. With a clip from 3840 to 7680, a drop at 3840 inserts, while one at 4320 does not
    // and is placed over it. Selected clips are passed over, and without a selection the answer is
    // false.
    const auto shown = getTrack();

    if (shown == nullptr || selection == nullptr || selection->empty())
        return false;

    const auto& arrangement = shown->getArrangement();

    for (const auto& placed : shown->getPlacedClips())
        if (juce::approximatelyEqual(placed.start, tick))
            if (const auto clip = arrangement.getClip(placed.clipUid); clip != nullptr && !selection->contains(clip))
                return true;

    return false;
}

// Decides whether the drop means the cell itself or the snapped grid position, by which of the two
// is nearer to dropX. For a cell from 100 to 200 with a snap at 100, a drop at 140 is 10 from the
// centre and 40 from the snap, so it aims at the cell; at 110 it is 40 against 10, so it does not.
// A tie goes to the cell, and a selected cell is not a target.
bool TrackComponent::aimsAtCell(const Cell& cell, float dropX, float snappedX) const
{
    const auto clip = cell.getClip();

    if (getTrack() == nullptr || (selection != nullptr && selection->contains(clip)))
        return false;

    const auto bounds = cell.getFloatBoundsInParent();
    const auto centre = bounds.getX() + bounds.getWidth() / 2.0f;
    return std::abs(dropX - centre) <= std::abs(dropX - snappedX);
}

// Gathers the facts of the drag first and then picks the mode from them. It changes nothing in the
// document, so it can run at every repaint. The facts argument spares the walks over all clips;
// without it they are found here in the same way.
TrackComponent::DropPlan TrackComponent::computeDropPlan(const ClipPtr& firstClip, float dropX, float snappedX,
                                                         const DraggedFacts* facts) const
{
    DropPlan plan;
    plan.firstClip = firstClip;
    plan.laneTrack = getTrack();
    plan.dropX = dropX;
    plan.snappedX = snappedX;

    // The stored handles are weak, so clips that are gone by now are passed over. The first clip
    // stands in when none is left.
    for (const auto& weak : draggedClips)
        if (auto clip = weak.lock())
            plan.clips.push_back(std::move(clip));

    if (plan.clips.empty() && firstClip != nullptr)
        plan.clips.push_back(firstClip);

    if (timeline == nullptr || plan.laneTrack == nullptr || firstClip == nullptr || plan.clips.empty())
        return plan;

    // Rounded to a whole tick, as the conversion from pixels can give a fraction, and
    // isStartOccupied compares starts for near equality.
    plan.snappedTick = std::round(timeline->pixelsToSnappedTicks(snappedX));
    plan.cellUnderDrop = cellAtPixel(dropX);

    const auto& front = *plan.clips.front();

    if (facts != nullptr)
    {
        plan.singleArrangement = facts->singleArrangement;
        plan.singleSourceTrack = facts->singleSourceTrack;
        plan.sourceTrack = facts->sourceTrack;
    }
    else
    {
        plan.singleArrangement = std::ranges::all_of(plan.clips, [&front](const auto& clip)
                                                     { return &clip->getArrangement() == &front.getArrangement(); });
        plan.singleSourceTrack =
            std::ranges::all_of(plan.clips, [&front](const auto& clip) { return onSameTrack(*clip, front); });

        if (plan.singleSourceTrack)
            plan.sourceTrack = trackOf(front);
    }

    // Needs both conditions: clips from a mix of arrangements do not count as this lane's, even
    // when the front one is.
    plan.sameArrangement = plan.singleArrangement && &front.getArrangement() == &plan.laneTrack->getArrangement();

    plan.withinThisTrack = plan.sameArrangement && plan.singleSourceTrack && plan.sourceTrack == plan.laneTrack;
    // Alt is read at the moment of the call, so the preview changes with the key and the state at
    // the drop decides. Clips from another arrangement are copied whether it is held or not.
    plan.copy = juce::ModifierKeys::currentModifiers.isAltDown() || !plan.sameArrangement;
    plan.multiTrackMove = plan.sameArrangement && !plan.singleSourceTrack;

    const auto* firstArrangement = &firstClip->getArrangement();
    plan.fromSuggestions = firstArrangement == processor.getVariationsArrangement().get()
                           || firstArrangement == processor.getSuggestArrangement().get();

    // The mode for a drop that does not aim at a cell: it pushes in before a clip that starts
    // right there, and otherwise lands on the lane as it is.
    const auto elsewhere = isStartOccupied(plan.snappedTick) ? DropMode::insert : DropMode::place;
    const auto* cell = plan.cellUnderDrop;
    const auto aims = cell != nullptr && aimsAtCell(*cell, dropX, snappedX);

    // Several clips cannot trade places with one cell, and neither can a copy within the
    // arrangement, so aiming at a cell places them at the snapped tick. That leaves replace for a
    // single clip from another arrangement, and swap for a single clip moved within this one.
    if (plan.clips.size() > 1 || (plan.copy && plan.sameArrangement))
        plan.mode = aims ? DropMode::place : elsewhere;
    else if (plan.copy)
        plan.mode = cell == nullptr ? elsewhere : aims ? DropMode::replace : elsewhere;
    else
        plan.mode = cell == nullptr ? elsewhere : aims ? DropMode::swap : elsewhere;

    // A selected cell is not aimed at, so a suggestion dropped on it arrives here as a placement.
    // moveOrCopyClips then lets the selection pass on to the copies.
    plan.ontoSelectedCell = plan.fromSuggestions && plan.mode == DropMode::place && cell != nullptr
                            && selection != nullptr && selection->contains(cell->getClip());
    return plan;
}

// Keeps chords on master tracks and other clips off them. Both the preview and the drop ask it, so
// a drop that would be refused shows no preview.
bool TrackComponent::isDropValid(const DropPlan& plan) const
{
    if (plan.laneTrack == nullptr || plan.clips.empty() || plan.firstClip == nullptr)
        return false;

    if (plan.sourceTrack != nullptr)
    {
        // Within the arrangement a clip may move along its own track, whichever that is, or
        // between two tracks of which neither is the master.
        if (plan.sameArrangement)
            return plan.withinThisTrack || (!plan.sourceTrack->isMaster() && !plan.laneTrack->isMaster());

        return plan.sourceTrack->isMaster() && plan.laneTrack->isMaster();
    }

    // One common source track but no track object means that the front clip's track could not be
    // found, so there is no placement to start from.
    if (plan.singleSourceTrack)
        return false;

    // Clips of several tracks of this arrangement go back to their own tracks, so chords cannot
    // end up on another kind of track.
    if (plan.sameArrangement)
        return true;

    return plan.laneTrack->isMaster()
           && std::ranges::all_of(plan.clips,
                                  [](const auto& clip)
                                  {
                                      const auto owner = trackOf(*clip);
                                      return owner != nullptr && owner->isMaster();
                                  });
}

// Decides between giving each clip the current chord duration, laid end to end, and keeping
// lengths and gaps as they are. The preview and the drop share the answer, so the ghosts have the
// lengths that the clips will get.
bool TrackComponent::usesChordDurationPlacement(const DropPlan& plan) const
{
    if (plan.fromSuggestions)
        return true;

    if (plan.sameArrangement || plan.multiTrackMove)
        return false;

    // Chords taken from a sketch row keep their lengths; chords from anywhere else get one chord duration each.
    const auto rows = processor.getCreateArrangementManager();
    // Looks at the first clip's arrangement alone, which speaks for all of them only when they
    // share it. Without a manager the chords count as coming from elsewhere.
    const auto fromSketch = plan.singleArrangement && rows != nullptr
                            && rows->getSketchTrackIndex(plan.firstClip->getArrangement().getUid()) >= 0;
    return !fromSketch;
}

//======================================================================================================================
void TrackComponent::clipDropped(const ClipPtr& firstClip, juce::Point<int>, juce::Point<float> snappedPosition)
{
    // Spans the whole method, so that the edit and the cleaning up after it fall within one
    // transaction.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "TrackComponent::clipDropped");

    if (firstClip == nullptr)
        return;

    if (draggedClips.empty())
    {
        draggedClips.push_back(firstClip);
        snappedDropPoint = snappedPosition;
    }

    // Computed without the cached facts, since the document may have changed since the last
    // preview.
    const auto plan = computeDropPlan(firstClip, dropPoint.x, snappedDropPoint.x);

    if (isDropValid(plan))
    {
        // Held as a clip, because the edits below can make the lane remove the cell.
        const auto target = plan.cellUnderDrop != nullptr ? plan.cellUnderDrop->getClip() : nullptr;

        switch (plan.mode)
        {
            case DropMode::swap:
                if (target != nullptr)
                    swapClips(target, firstClip);
                break;

            case DropMode::replace:
                if (target != nullptr)
                    if (const auto owner = trackOf(*target))
                    {
                        auto& arrangement = target->getArrangement();
                        // The copy is made in the target's arrangement first, since replaceClip
                        // takes it by uid. If copying fails, the old clip stays as it is.
                        const auto copyUid = arrangement.copyClip(firstClip, ActionContext::userEdit());

                        if (copyUid != noUid)
                            owner->replaceClip(target->getUid(), copyUid, Track::ReplacedClip::deleteFromArrangement,
                                               ActionContext::userEdit());
                    }
                break;

            case DropMode::insert:
            case DropMode::place:
                moveOrCopyClips(plan, plan.snappedTick);
                break;
        }

        auto& source = firstClip->getArrangement();
        // Cleans the arrangement that the clips came from, and only after the edit: a move takes
        // clips off their tracks for a while and puts them back before this point.
        source.cleanupUnusedClips(ActionContext::userEdit());
        source.cleanupEmptyScenes(ActionContext::userEdit());
    }

    dragOver = false;
    draggedFacts.reset();
    repaint();
}

// Trades the places of two clips, which may lie on different tracks of one arrangement. The clips
// are handed over by uid, so two arrangements cannot be mixed and such a pair is left alone.
void TrackComponent::swapClips(const ClipPtr& a, const ClipPtr& b)
{
    if (a == nullptr || b == nullptr || &a->getArrangement() != &b->getArrangement())
        return;

    const auto trackA = trackOf(*a);
    const auto trackB = trackOf(*b);

    if (trackA == nullptr || trackB == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "TrackComponent::swapClip");
    const auto context = ActionContext::userEdit();
    const auto placeA = trackA->getClipPlacement(a->getUid());
    const auto placeB = trackB->getClipPlacement(b->getUid());

    // Both are taken off before either is put back, so neither clip is attached where the other
    // still lies. That is also why both placements are read first.
    trackA->detachClip(a->getUid(), context);
    trackB->detachClip(b->getUid(), context);

    // Each clip takes the other's place in time, but keeps the part of its own content that it plays.
    trackA->attachClip(b->getUid(), { placeA.start, placeA.length, placeB.contentOffset }, context);
    // With a at 0, length 960, offset 0, and b at 1920, length 1920, offset 480, b ends up at 0
    // with length 960 and offset 480, and a at 1920 with length 1920 and offset 0.
    trackB->attachClip(a->getUid(), { placeB.start, placeB.length, placeA.contentOffset }, context);
}

// Works in stages whose order matters: read all placements, open a gap if needed, take off or copy
// the clips track by track, clear the ground, attach, and last bring the selection up to date.
void TrackComponent::moveOrCopyClips(const DropPlan& plan, double tick)
{
    if (!isDropValid(plan))
        return;

    // A suggestion dropped anywhere but on a selected cell leaves the user's selection alone.
    // Dropped on one, its copies become the selection.
    const auto keepsSelection = plan.fromSuggestions && !plan.ontoSelectedCell;
    const auto context = ActionContext::userEdit();

    // Must come before the loop, which adds each copy to the selection as it is made.
    if (plan.copy && !keepsSelection && selection != nullptr)
        selection->clearSelection(Utility::SelectionGesture::continues);

    const auto chordDuration = processor.getChordDurationInPpq() * 960.0;
    const auto chordDurationPlacement = usesChordDurationPlacement(plan);

    std::vector<ClipPlacement> placements;

    for (const auto& clip : plan.clips)
        if (auto placement = placementOf(clip))
            placements.push_back(std::move(*placement));

    if (placements.empty())
        return;

    const auto earliest = std::ranges::min(placements, {}, &ClipPlacement::start).start;
    // One shift for all clips keeps their distances. Clips at 1920 and 3840 dropped at 7680 shift
    // by 5760 and land at 7680 and 9600.
    const auto shift = tick - earliest;

    if (plan.mode == DropMode::insert && plan.multiTrackMove)
    {
        auto end = 0.0;

        for (const auto& placement : placements)
            end = std::max(end, shift + placement.start + placement.length);

        // The gap reaches from the drop to the end of the last shifted clip and is opened in every
        // track of the arrangement, so that tracks without a dragged clip stay aligned. With a
        // drop at 3840 and a last end at 5760 it is 1920 ticks. The placements were read before,
        // so this does not disturb the shift.
        if (const auto gap = std::max(end - tick, 0.0); gap > 0.0)
            for (const auto& each : plan.laneTrack->getArrangement().getTracks())
                each->insertTime(tick, gap, context);
    }

    std::map<Track*, std::vector<ClipPlacement>> groups;

    for (auto& placement : placements)
        groups[placement.track.get()].push_back(placement);

    std::vector<ClipPtr> moved;

    for (auto& [source, group] : groups)
    {
        // Across several tracks each group returns to the track it came from; otherwise everything
        // goes to this lane.
        auto& target = plan.multiTrackMove ? *group.front().track : *plan.laneTrack;
        std::ranges::stable_sort(group, {}, &ClipPlacement::start);
        std::map<Uid, Track::ClipPlacement> remembered;
        std::optional<double> previousEnd;

        for (const auto& placement : group)
        {
            auto start = shift + placement.start;
            auto length = placement.length;

            if (chordDurationPlacement)
            {
                // Each chord follows directly on the one before, and gaps between the sources
                // vanish: with a duration of 3840 and a drop at 0, the chords start at 0, 3840 and
                // 7680.
                if (previousEnd)
                    start = *previousEnd;

                length = chordDuration;
            }

            // The part before the start of the timeline is cut off: a start of -480 with a length
            // of 1920 becomes 0 with 1440.
            if (start < 0.0)
            {
                length += start;
                start = 0.0;
            }

            // Nothing of the clip would remain after tick 0, so it is neither detached nor copied.
            if (length <= 0.0)
            {
                if (!plan.copy && selection != nullptr)
                    selection->removeItem(placement.clip, Utility::SelectionGesture::continues);

                continue;
            }

            // May shorten the length. It is asked before the clip is detached, so a clip that does
            // not fit stays where it was.
            if (!fitNewClipLength(start, length))
                continue;

            previousEnd = start + length;

            if (!plan.copy)
            {
                // Detached now but attached only after the whole group has been through the loop.
                // Otherwise clearInterval below would cut into clips of the group that still lie
                // at their old places.
                placement.track->detachClip(placement.clip->getUid(), context);
                remembered[placement.clip->getUid()] = { start, length, placement.contentOffset };
                moved.push_back(placement.clip);
                continue;
            }

            auto& targetArrangement = target.getArrangement();
            const auto copyUid = targetArrangement.copyClip(placement.clip, context);
            const auto copy = targetArrangement.getClip(copyUid);

            if (copy == nullptr)
                continue;

            if (!keepsSelection && selection != nullptr)
                selection->addItem(copy, Utility::SelectionGesture::continues);

            // Copies that enter the main arrangement from another one take on the project's
            // default velocity: 0.8 gives 101.6, rounded to 102. The limit keeps the value within
            // the MIDI range before it is narrowed to eight bits.
            if (&targetArrangement == processor.getMainArrangement()
                && &placement.clip->getArrangement() != &targetArrangement)
                if (auto* sequence = copy->getNoteSequence())
                {
                    const auto velocity = static_cast<std::uint8_t>(juce::jlimit(
                        0, 127, juce::roundToInt(127.0f * targetArrangement.getProject().getDefaultVelocity())));
                    sequence->setVelocity(sequence->getSortedNotes(), velocity, context);
                }

            remembered[copyUid] = { start, length, placement.contentOffset };
        }

        if (remembered.empty())
            continue;

        if (plan.mode == DropMode::insert && !plan.multiTrackMove)
        {
            // The track makes room at the tick by itself here, so nothing is cleared. An insert
            // across several tracks has opened its gap already and takes the other branch.
            target.attachClip(remembered, tick, Track::GroupLayout::keepRelativePositions, context);
        }
        else
        {
            // All intervals are cleared before the first clip is attached, in a loop of their own;
            // in a single loop, clearing for one clip could cut another just attached. An insert
            // has its gap from the tick onwards, so only a clip that starts before it needs
            // clearing.
            for (const auto& [uid, placement] : remembered)
                if (plan.mode == DropMode::place || placement.start < tick)
                    target.clearInterval(placement.start, placement.length, {}, Track::noGrid, context);

            for (const auto& [uid, placement] : remembered)
                target.attachClip(uid, placement, context);
        }
    }

    if (selection != nullptr && !plan.copy)
    {
        if (plan.multiTrackMove)
            selection->clearSelection(Utility::SelectionGesture::continues);

        // Clips that are on no track after the edit are not selected again.
        for (const auto& clip : moved)
            if (trackOf(*clip) != nullptr)
                selection->addItem(clip, Utility::SelectionGesture::continues);
    }

    if (keepsSelection && selection != nullptr)
        for (const auto& clip : std::set<ClipPtr>(selection->getItems()))
            if (clip == nullptr || clip->getArrangement().getClip(clip->getUid()) != clip)
                selection->removeItem(clip, Utility::SelectionGesture::continues);

    if (selection != nullptr)
        selection->finishSelectionGesture();
}

//======================================================================================================================
void TrackComponent::drawDropPreview(juce::Graphics& g)
{
    std::vector<ClipPtr> clips;

    for (const auto& weak : draggedClips)
        if (auto clip = weak.lock())
            clips.push_back(std::move(clip));

    // Held until the end of the method, because the ghosts below point into its placements.
    const auto facts = findDraggedFacts(clips);
    const auto plan = computeDropPlan(draggedFirstClip.lock(), dropPoint.x, snappedDropPoint.x, facts.get());

    if (!isDropValid(plan) || timeline == nullptr)
        return;

    lastPreview = plan.snappedTick;
    g.setColour(Palette::whiteAt90);
    const auto x = plan.snappedX;
    const auto height = static_cast<float>(laneHeight);

    switch (plan.mode)
    {
        case DropMode::swap:
        case DropMode::replace:
            // A swap or a replacement changes what is in the cell but not the cell's place, so the
            // outline of the existing cell is the whole preview.
            if (plan.cellUnderDrop != nullptr)
                g.drawRoundedRectangle(plan.cellUnderDrop->getFloatBoundsInParent(), previewCorner, 1.0f);
            return;

        case DropMode::insert:
        {
            // A bar at the insertion point with an arrowhead to its right, which points the way
            // the later clips will move. Its tip at 26 is half the lane's height of 52.
            g.fillRect(juce::Rectangle<float>(x, 0.0f, 2.0f, height));
            juce::Path chevron;
            chevron.startNewSubPath(x + 4.0f, 20.0f);
            chevron.lineTo(x + 10.0f, 26.0f);
            chevron.lineTo(x + 4.0f, 32.0f);
            g.strokePath(chevron, juce::PathStrokeType(1.0f));
            return;
        }

        case DropMode::place:
            break;
    }

    std::vector<const ClipPlacement*> ghosts;

    // In a move across tracks the clips land on their own tracks, so this lane shows only those
    // that are its own.
    if (facts != nullptr)
        for (const auto& placement : facts->placements)
            if (!plan.multiTrackMove || placement.track == plan.laneTrack)
                ghosts.push_back(&placement);

    if (ghosts.empty())
        return;
    const auto chordDuration = processor.getChordDurationInPpq() * 960.0;
    const auto chordDurationPlacement = usesChordDurationPlacement(plan);
    const auto firstStart = ghosts.front()->start;
    std::vector<juce::Rectangle<float>> rectangles;
    auto previousEnd = 0.0;

    for (std::size_t index = 0; index < ghosts.size(); ++index)
    {
        const auto& ghost = *ghosts[index];
        // Offsets are counted from the first ghost, which sits at the snapped position. With chord
        // durations the index alone gives the offset, as the drop lays the chords end to end.
        const auto offset = chordDurationPlacement ? chordDuration * (double)index : ghost.start - firstStart;
        const auto length = chordDurationPlacement ? chordDuration : ghost.length;

        // Ghosts that touch are joined into one outline: two of length 960 at 0 and 960 become one
        // from 0 to 1920. The test for an empty list comes first because previousEnd starts at 0,
        // which equals the first offset.
        if (!rectangles.empty() && juce::approximatelyEqual(offset, previousEnd))
            rectangles.back().setRight(x + timeline->ticksToPixels(offset + length));
        else
            rectangles.emplace_back(x + timeline->ticksToPixels(offset), 0.0f, timeline->ticksToPixels(length), height);

        previousEnd = offset + length;
    }

    const juce::Graphics::ScopedSaveState saved(g);
    g.setOpacity(0.5f);

    // A drag can carry thousands of clips, so outlines beyond the area being painted are skipped.
    const auto shown = g.getClipBounds().toFloat();

    for (const auto& rectangle : rectangles)
        if (rectangle.intersects(shown))
            g.drawRoundedRectangle(rectangle.reduced(1.0f), previewCorner, 1.0f);
}

//======================================================================================================================
void TrackComponent::itemDropped(const SourceDetails& details)
{
    // The base class handles drags of clips. What follows concerns track drags alone, which do not
    // pass through the drop plan.
    ClipDropTarget::itemDropped(details);

    const auto info = Utility::DraggedItemInfo::fromVar(details.description);

    if (!info.isTrackDrag)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "TrackComponent::itemDropped");

    // Only a description without entries stands for the captured MIDI; one with entries carries the clips of a lane.
    if (info.entries.empty())
        importCapturedMidi();
    else
        copyTrackDragClips(info, static_cast<float>(details.localPosition.x) + info.mouseOffsetX);

    dragOver = false;
    repaint();
}

void TrackComponent::importCapturedMidi()
{
    const auto shown = getTrack();

    if (shown == nullptr)
        return;

    const auto captured = processor.getMidiCapture().getCapturedSequence();

    if (captured == nullptr)
        return;

    auto& arrangement = shown->getArrangement();
    const auto context = ActionContext::userEdit();
    const auto clipUid = arrangement.createClip(importedClipName.toStdString(), false, context);
    auto* sequence = arrangement.getNoteSequence(clipUid);

    if (sequence == nullptr)
        return;

    sequence->detachClip(true, context);

    // A copy, because matching note-ons with their note-offs writes to the sequence and the
    // captured one is to stay as it is.
    auto notes = *captured;
    notes.updateMatchedPairs();
    auto latestEnd = 0.0;

    for (int i = 0; i < notes.getNumEvents(); ++i)
    {
        const auto& on = notes.getEventPointer(i)->message;
        const auto* off = notes.getEventPointer(i)->noteOffObject;

        // Passes over events that are no note-on, notes whose end was not captured, and notes
        // without length. JUCE does not count a note-on of velocity 0 as a note-on here.
        if (!on.isNoteOn() || off == nullptr || off->message.getTimeStamp() <= on.getTimeStamp())
            continue;

        const auto start = on.getTimeStamp();
        const auto end = off->message.getTimeStamp();
        // The time stamps are used as they are for the start and length of the note, so the
        // captured sequence must already be in the clip's unit of time.
        sequence->createNote({ .key = static_cast<std::uint8_t>(on.getNoteNumber()),
                               .velocity = on.getVelocity(),
                               .start = start,
                               .length = end - start },
                             context);
        latestEnd = std::max(latestEnd, end);
    }

    // No note was taken over, so the clip made above is removed again instead of being placed with
    // no length.
    if (latestEnd <= 0.0)
    {
        arrangement.deleteClip(clipUid, context);
        return;
    }

    const auto& placed = shown->getPlacedClips();
    // Goes behind the last placed clip, or to 0 on an empty track, so nothing has to be cleared.
    const auto start = placed.empty() ? 0.0 : placed.back().getEnd();
    shown->attachClip(clipUid, start, latestEnd, context);

    // Taken once: the layout that offered the capture lets it go.
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* holder = dynamic_cast<Utility::CapturedMidiHolder*>(parent))
            holder->clearCapturedMidi();
}

void TrackComponent::copyTrackDragClips(const Utility::DraggedItemInfo& info, float dropX)
{
    const auto shown = getTrack();

    if (shown == nullptr || timeline == nullptr)
        return;

    std::vector<ClipPlacement> placements;

    // All placements are read before the first edit, since clearing the lane below can cut the
    // very clips being dragged. Entries that no longer resolve, or whose clip is on no track, are
    // left out.
    for (const auto& entry : info.entries)
        if (const auto clip = resolve(entry))
            if (auto placement = placementOf(clip))
                placements.push_back(std::move(*placement));

    if (placements.empty())
        return;

    const auto tick = std::round(timeline->pixelsToSnappedTicks(dropX));
    const auto earliest = std::ranges::min(placements, {}, &ClipPlacement::start).start;
    const auto context = ActionContext::userEdit();
    auto& arrangement = shown->getArrangement();

    for (const auto& placement : placements)
    {
        const auto copyUid = arrangement.copyClip(placement.clip, context);

        if (copyUid == noUid)
            continue;

        // The earliest clip lands on the snapped tick and the others keep their distance from it:
        // starts of 960 and 2880 dropped at 3840 give 3840 and 5760.
        const auto start = tick + placement.start - earliest;
        // Clears only the span of this clip, so what lies in the gaps between the copies stays on
        // the lane.
        shown->clearInterval(start, placement.length, {}, Track::noGrid, context);
        shown->attachClip(copyUid, { start, placement.length, placement.contentOffset }, context);
    }
}
} // namespace Orvanta::UI::Base
