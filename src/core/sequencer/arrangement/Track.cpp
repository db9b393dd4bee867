/*
 * Places clips on a track and answers where they are, what lies in a time range and what it all
 * sounds like as note events. The public edits, such as setClipStart(), perform actions;
 * addClip(), removeClip(), moveClip() and their like change the placements directly and announce
 * it. The placements are the truth, and the list sorted by start, the longest length and the end
 * time are caches built on demand. Each change to a placement therefore runs between
 * unlistPlacement() and listPlacement(), or after the former alone when the clip leaves.
 */
#include "core/sequencer/arrangement/Track.h"

#include "core/sequencer/arrangement/GridInterval.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/actions/TrackActions.h"
#include "core/sequencer/transforms/TransformFactory.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"

#include <span>

namespace Orvanta::Core::Sequencer
{

Track::Track(Uid uid, Arrangement& owner, UndoManager& undoManager, const Config& config)
    : UidOwner(uid), Undoable(undoManager), arrangement(owner), properties(undoManager)
{
    // The name and both flags live in the properties and not in fields, so isMaster() and
    // isDetached() have no copy that could go stale.
    properties.set(Keys::isMaster, config.isMaster, ActionContext::silent());
    properties.set(Keys::name, config.name, ActionContext::silent());
    properties.set(Keys::detached, config.detached, ActionContext::silent());
}

Track::~Track() = default;

std::string Track::getName() const
{
    return properties.get<std::string>(Keys::name);
}

bool Track::isMaster() const
{
    return properties.get(Keys::isMaster, false);
}

bool Track::isDetached() const
{
    return properties.get(Keys::detached, false);
}

void Track::setDefaultTransformFactory(std::unique_ptr<TransformFactory> factory)
{
    defaultTransformFactory = std::move(factory);
}

//======================================================================================================================
bool Track::hasClip(Uid clipUid) const
{
    return placements.contains(clipUid);
}

// A clip that is not on this track gives a default placement, not an error; hasClip() tells the
// two apart.
Track::ClipPlacement Track::getClipPlacement(Uid clipUid) const
{
    const auto found = placements.find(clipUid);

    if (found == placements.end())
        return {};

    const auto& meta = found->second.meta;
    return { meta.timeInterval.start, meta.timeInterval.length, meta.contentOffset };
}

double Track::getClipStart(Uid clipUid) const
{
    return getClipPlacement(clipUid).start;
}

double Track::getClipLength(Uid clipUid) const
{
    return getClipPlacement(clipUid).length;
}

double Track::getClipContentOffset(Uid clipUid) const
{
    return getClipPlacement(clipUid).contentOffset;
}

// Builds the sorted list on first use, even though the method is const. The reference is good only
// until the placements next change, as they edit or drop the list.
const std::vector<Track::PlacedClip>& Track::getPlacedClips() const
{
    if (!sortedPlacements)
    {
        auto& sorted = sortedPlacements.emplace();
        sorted.reserve(placements.size());

        for (const auto& [uid, slot] : placements)
            sorted.push_back(
                { uid, slot.meta.timeInterval.start, slot.meta.timeInterval.length, slot.meta.contentOffset });

        // The stable sort leaves clips with equal starts in the order of the placements. That has
        // to be by uid, because unlistPlacement() searches the list by start and then uid.
        std::ranges::stable_sort(sorted, {}, &PlacedClip::start);
        longestPlacement = sorted.empty() ? 0.0 : std::ranges::max(sorted, {}, &PlacedClip::length).length;
    }

    return *sortedPlacements;
}

Uid Track::getClipUidAt(double time) const
{
    // The end is exclusive: with clips from 0 to 4 and from 4 to 8, time 4 gives the second. Where
    // clips overlap, the one that starts first wins.
    for (const auto& placed : getPlacedClips())
        if (placed.start <= time && time < placed.getEnd())
            return placed.clipUid;

    return noUid;
}

std::vector<Uid> Track::getClipUidsSortedByStart() const
{
    std::vector<Uid> uids;
    std::ranges::transform(getPlacedClips(), std::back_inserter(uids), &PlacedClip::clipUid);
    return uids;
}

std::vector<Uid> Track::getClipUidsInInterval(double start, double length, double grid) const
{
    const auto snappedStart = GridInterval::snap(start, grid);
    const auto snappedEnd = snappedStart + GridInterval::snap(length, grid);
    const GridInterval interval(snappedStart, snappedEnd, grid);

    // Every clip that follows the master track asks this, so only the clips that start within reach are tested.
    const auto& sorted = getPlacedClips();
    // A clip that starts before the interval can still extend into it, but by no more than the
    // longest length. With a longest clip of 8, a grid of 1 and an interval from 16 to 20, starts
    // from 7 to 29 are tested; a clip starting before 7 ends before 15. The minimum and maximum
    // below allow for a negative length.
    const auto reach = longestPlacement + std::abs(grid);
    const auto first =
        std::ranges::lower_bound(sorted, std::min(snappedStart, snappedEnd) - reach, {}, &PlacedClip::start);
    const auto last = std::ranges::upper_bound(first, sorted.end(), std::max(snappedStart, snappedEnd) + reach, {},
                                               &PlacedClip::start);
    std::vector<Uid> uids;

    for (const auto& placed : std::span(first, last))
        if (interval.overlaps(placed.start, placed.length))
            uids.push_back(placed.clipUid);

    return uids;
}

// Cached until a clip that reaches the end is changed or removed. An empty track ends at 0.
double Track::getEndTime() const
{
    if (!endTime)
    {
        auto end = 0.0;

        for (const auto& placed : getPlacedClips())
            end = std::max(end, placed.getEnd());

        endTime = end;
    }

    return *endTime;
}

bool Track::isClipDetached(Uid clipUid) const
{
    const auto* sequence = arrangement.getNoteSequence(clipUid);
    return sequence != nullptr && sequence->isDetached();
}

//======================================================================================================================
void Track::attachClip(Uid clipUid, const ClipPlacement& placement, const ActionContext& context)
{
    perform(std::make_unique<TrackAddClipAction>(*this, clipUid, placement, context), "Track::attachClip");
}

void Track::attachClip(Uid clipUid, double start, double length, const ActionContext& context)
{
    attachClip(clipUid, ClipPlacement { .start = start, .length = length }, context);
}

void Track::detachClip(Uid clipUid, const ActionContext& context)
{
    perform(std::make_unique<TrackRemoveClipAction>(*this, clipUid, context), "Track::detachClip");
}

void Track::setClipStart(Uid clipUid, double start, const ActionContext& context)
{
    if (hasClip(clipUid))
        perform(std::make_unique<TrackMoveClipAction>(*this, clipUid, start, context), "Track::setClipStart");
}

void Track::setClipLength(Uid clipUid, double length, const ActionContext& context)
{
    constexpr auto transactionName = "Track::setClipLength";

    if (!hasClip(clipUid))
        return;

    // A placement without length is not kept: 0 or less takes the clip off the track, with the
    // same action as detachClip().
    if (length <= 0.0)
        perform(std::make_unique<TrackRemoveClipAction>(*this, clipUid, context), transactionName);
    else
        perform(std::make_unique<TrackResizeClipAction>(*this, clipUid, length, context), transactionName);
}

void Track::setClipContentOffset(Uid clipUid, double newStart, const ActionContext& context)
{
    constexpr auto transactionName = "Track::setClipContentOffset";

    const auto clip = arrangement.getClip(clipUid);
    const auto [start, length, contentOffset] = getClipPlacement(clipUid);
    const auto end = start + length;

    // A start at or past the end would leave a length of 0 or less, which setClipLength() takes as
    // a removal.
    if (clip == nullptr || !hasClip(clipUid) || newStart >= end)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), transactionName, context);
    // Moves the left edge and keeps the right one: a clip from 4 to 12 with a new start of 6 gets
    // the length 12 - 6 = 6 and still ends at 12.
    setClipStart(clipUid, newStart, context);
    setClipLength(clipUid, end - newStart, context);

    if (!isClipDetached(clipUid))
        return;

    // Content cannot begin before 0, so the notes make room instead. That is an action of its own, because the
    // history takes no actions while it replays.
    const auto newOffset = contentOffset + newStart - start;
    clip->shiftNotes(-newOffset, context);
    perform(std::make_unique<TrackSetContentOffsetAction>(*this, clipUid, newOffset, context), transactionName);
}

void Track::shiftOctaves(int delta)
{
    using Transforms::Modifiers::Octaves;

    // Runs over a copied list of uids, so changes set off by setOctave() cannot disturb the loop.
    // Clips without an octaves transform are passed over and get none.
    for (const auto uid : getClipUidsSortedByStart())
        if (const auto* sequence = arrangement.getNoteSequence(uid))
            if (const auto octaves =
                    std::dynamic_pointer_cast<Octaves>(sequence->getTransformOfType(TransformType::octaves).lock()))
                octaves->setOctave(octaves->getOctave() + delta, ActionContext::unrecorded());
}

//======================================================================================================================
void Track::addClip(const ActionContext& context, Uid clipUid, const ClipPlacement& placement,
                    const PrepareSequence& prepare)
{
    const auto clip = arrangement.getClip(clipUid);

    if (clip == nullptr)
        return;

    // The clip may be placed already. Its old entry has to leave the caches while the slot still
    // holds the old start, by which the entry is found.
    unlistPlacement(clipUid);
    const auto [placed, isNew] = placements.try_emplace(clipUid);

    if (isNew && std::next(placed) == placements.end())
        placementMembership.noteAppend();
    else
        placementMembership.noteChange();

    auto& slot = placed->second;
    slot.meta.timeInterval = { placement.start, placement.length };
    slot.meta.contentOffset = placement.contentOffset;
    listPlacement(clipUid, slot.meta);

    // The master transform goes in before prepare runs, which thus finds it in the sequence if the
    // clip needs one.
    giveMasterTransform(clipUid);

    if (auto* sequence = clip->getNoteSequence())
        prepare(*sequence);

    // A newly placed clip is observed only now, so what was done to its sequence above does not
    // come back through onClipContentChanged().
    observeClip(clipUid);
    announce(context, &Observer::onClipAttached, clipUid);
}

void Track::removeClip(const ActionContext& context, Uid clipUid)
{
    // Must come before the erase, as it reads the clip's start and end from the placement.
    unlistPlacement(clipUid);
    const auto found = placements.find(clipUid);

    if (found == placements.end())
        return;

    // Noted while the iterator is still valid, and with it the range up to the end.
    placementMembership.noteRemoval(found, placements.end());
    placements.erase(found);
    // All of the clip's master transforms go, whichever track they were bound to. If another track
    // still holds the clip, that track then gives it a new one, bound to its own uid.
    arrangement.getProject().removeMasterTransforms(arrangement.getUid(), clipUid);

    if (const auto otherTrack = arrangement.getTrack(arrangement.getTrackUidOfClip(clipUid)))
        otherTrack->giveMasterTransform(clipUid);

    announce(context, &Observer::onClipDetached, clipUid);
}

void Track::moveClip(const ActionContext& context, Uid clipUid, double start)
{
    if (changePlacement(clipUid, [start](ClipMeta& meta) { meta.timeInterval.start = start; }))
        announce(context, &Observer::onClipMoved, clipUid);
}

void Track::resizeClip(const ActionContext& context, Uid clipUid, double length)
{
    if (changePlacement(clipUid, [length](ClipMeta& meta) { meta.timeInterval.length = length; }))
        announce(context, &Observer::onClipResized, clipUid);
}

void Track::setContentOffset(const ActionContext& context, Uid clipUid, double contentOffset)
{
    const auto clip = arrangement.getClip(clipUid);

    // Content cannot begin before 0: an offset of -2 is stored as 0.
    if (clip == nullptr
        || !changePlacement(clipUid,
                            [contentOffset](ClipMeta& meta) { meta.contentOffset = std::max(contentOffset, 0.0); }))
        return;

    // The stored 0 does not show that a negative offset was asked for, so the clip reports its
    // content as changed too.
    if (contentOffset < 0.0 && context.notify)
        clip->notifyContentChanged();

    announce(context, &Observer::onClipChanged, clipUid);
    announce(context, &Observer::onClipContentOffsetChanged, clipUid);
}

// The one way to alter an existing placement. The clip is unlisted under its old values and listed
// under the new ones; changed while listed, it could no longer be found by its old start. An
// unplaced clip gives false, and callers then announce nothing.
bool Track::changePlacement(Uid clipUid, const std::function<void(ClipMeta&)>& change)
{
    const auto found = placements.find(clipUid);

    if (found == placements.end())
        return false;

    unlistPlacement(clipUid);
    placementMembership.noteChange();
    change(found->second.meta);
    listPlacement(clipUid, found->second.meta);
    return true;
}

namespace
{
/** The order of the sorted list: by start, then by uid. */
std::pair<double, Uid> sortKey(const Track::PlacedClip& placed)
{
    return { placed.start, placed.clipUid };
}
} // namespace

// The sorted list is kept up to date rather than built again, or placing many clips one by one would sort the track
// once for each.
void Track::unlistPlacement(Uid clipUid)
{
    const auto found = placements.find(clipUid);

    // Only the last clip to end can take the track's end with it.
    if (endTime && found != placements.end() && found->second.meta.timeInterval.getEnd() >= *endTime)
        endTime.reset();

    if (!sortedPlacements || found == placements.end())
        return;

    auto& sorted = *sortedPlacements;
    const auto key = std::pair(found->second.meta.timeInterval.start, clipUid);

    // An entry that is not where its key says means the list has fallen out of step. It is
    // dropped, and getPlacedClips() builds it anew.
    if (const auto entry = std::ranges::lower_bound(sorted, key, {}, sortKey);
        entry != sorted.end() && entry->clipUid == clipUid)
        sorted.erase(entry);
    else
        sortedPlacements.reset();
}

void Track::listPlacement(Uid clipUid, const ClipMeta& meta)
{
    // Raising is enough, since unlistPlacement() has dropped an end that could shrink. With a
    // cached end of 16, growing a clip's end from 10 to 20 raises it to 20; shortening the clip
    // that ends at 16 has already reset it.
    if (endTime)
        endTime = std::max(*endTime, meta.timeInterval.getEnd());

    if (!sortedPlacements)
        return;

    auto& sorted = *sortedPlacements;
    const PlacedClip placed { clipUid, meta.timeInterval.start, meta.timeInterval.length, meta.contentOffset };
    // Inserted at its sorted place, so the list needs no new sort.
    sorted.insert(std::ranges::lower_bound(sorted, sortKey(placed), {}, sortKey), placed);

    // A reach that has grown too long only costs time; it shrinks again when the list is next built.
    longestPlacement = std::max(longestPlacement, placed.length);
}

void Track::giveMasterTransform(Uid clipUid)
{
    if (arrangement.needsMasterTransform(clipUid))
        arrangement.getProject().attachMasterTransform(arrangement.getUid(), getUid(), clipUid);
}

bool Track::observeClip(Uid clipUid)
{
    const auto clip = arrangement.getClip(clipUid);
    const auto found = placements.find(clipUid);

    if (clip == nullptr || found == placements.end())
        return false;

    // The observer is part of the placement: erasing the placement destroys it, and placing the
    // clip again replaces it.
    found->second.clipObserver.emplace(*this, *clip);
    return true;
}

void Track::announce(const ActionContext& context, void (Observer::*operation)(Track&, Uid), Uid clipUid)
{
    if (context.notify)
        notifyObservers(operation, *this, clipUid);
}

void Track::onClipContentChanged(Clip& clip)
{
    const auto uid = clip.getUid();

    // A listener may change the same clip while it is being told. The uid is then already in the
    // set, and the nested call returns instead of recursing; changes to other clips still get
    // through.
    if (!clipsBeingAnnounced.insert(uid).second)
        return;

    notifyObservers(&Observer::onClipChanged, *this, uid);
    clipsBeingAnnounced.erase(uid);
}

void Track::onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                              const std::optional<std::any>& previous)
{
    notifyObservers(&Observer::onTrackPropertyChanged, *this, key, value, previous);
}

//======================================================================================================================
void Track::renderToMidiSequence(juce::MidiMessageSequence& target, float velocity, double from, double length) const
{
    NoteEvents events;
    renderNoteEvents(events, velocity, from, length);
    events.addTo(target);
}

// Adds the events of the range to the target, with times counted from its beginning, and does not
// clear the target first. Muted clips are left out, and so are those that only touch an edge of
// the range.
void Track::renderNoteEvents(NoteEvents& target, float velocity, double from, double length) const
{
    // An infinite end makes each cut below come out as 0.
    const auto end = length == toTheEnd ? std::numeric_limits<double>::infinity() : from + length;
    NoteEvents played;

    for (const auto& placed : getPlacedClips())
    {
        const auto clip = arrangement.getClip(placed.clipUid);

        if (clip == nullptr || clip->isMuted() || placed.getEnd() <= from || placed.start >= end)
            continue;

        // What the range takes off the clip's front and back. For a range from 4 to 12 and a clip
        // from 2 to 14, skip is 2 and cut is 2, so 12 - 2 - 2 = 8 ticks are rendered, at the
        // offset 2 + 2 - 4 = 0. A clip from 6 to 10 loses nothing and lands at the offset 2.
        const auto skip = std::max(0.0, from - placed.start);
        const auto cut = std::max(0.0, placed.getEnd() - end);

        played.clear();
        clip->renderNoteEvents(played, velocity, skip, placed.length - skip - cut);
        const auto offset = placed.start + skip - from;

        // A target that is still empty takes the clip's events themselves, as a whole track's one clip has many.
        if (target.empty())
        {
            target.swapWith(played);
            target.addTime(offset);
            continue;
        }

        for (auto event : played)
        {
            event.time += offset;
            target.add(event);
        }
    }

    // Done once, after the last clip, because adding events or swapping them in changes what there
    // is to pair.
    target.matchPairs();
}

} // namespace Orvanta::Core::Sequencer
