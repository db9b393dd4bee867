/*
 * Edits stretches of time on a track by combining the operations for single clips. Where an edit
 * needs cuts, they come first, so that the later steps can handle whole clips. Groups travel as
 * lists of PlacedClip, and attachClipsAt() adds a base time to their starts. A placement that is
 * still needed is read before its clip is detached or shortened, because the track no longer has
 * the old values afterwards.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "platform/FloatComparison.h"

namespace Orvanta::Core::Sequencer
{

void Track::attachClip(const std::map<Uid, ClipPlacement>& group, double time, GroupLayout layout,
                       const ActionContext& context)
{
    std::vector<PlacedClip> clips;

    for (const auto& [uid, placement] : group)
        clips.push_back({ uid, placement.start, placement.length, placement.contentOffset });

    if (clips.empty())
        return;

    // The map runs in uid order, and the stable sort leaves clips with equal starts in that order.
    std::ranges::stable_sort(clips, {}, &PlacedClip::start);
    const auto first = clips.front().start;
    auto span = 0.0;

    for (auto& clip : clips)
    {
        // Starts become offsets from the insertion time, and getEnd() below already uses the new
        // one. Two clips at 10 and 14, both 2 long, get 0 and 4 with a span of 6 when they keep
        // their relative positions, or 0 and 2 with a span of 4 end to end.
        clip.start = layout == GroupLayout::keepRelativePositions ? clip.start - first : span;
        span = std::max(span, clip.getEnd());
    }

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::attachClip", context);
    // Room is made first: clips placed at the time beforehand would be shifted along with the
    // later ones.
    insertTime(time, span, context);
    attachClipsAt(clips, time, context);
}

std::vector<Uid> Track::attachClipsAt(const std::vector<PlacedClip>& clips, double time, const ActionContext& context)
{
    std::vector<Uid> uids;

    for (const auto& clip : clips)
    {
        attachClip(clip.clipUid, { time + clip.start, clip.length, clip.contentOffset }, context);
        uids.push_back(clip.clipUid);
    }

    return uids;
}

void Track::replaceClip(Uid oldUid, Uid newUid, ReplacedClip fate, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::replaceClip", context);
    // Read before the detach, after which the track would report zeros. The content offset is not
    // handed on to the new clip.
    const auto placement = getClipPlacement(oldUid);

    detachClip(oldUid, context);

    if (fate == ReplacedClip::deleteFromArrangement)
        arrangement.deleteClip(oldUid, context);

    attachClip(newUid, placement.start, placement.length, context);
}

Uid Track::splitClipAt(double time, const ActionContext& context)
{
    const auto uid = getClipUidAt(time);

    // A cut at the clip's start would leave a left part without length. When no clip covers the
    // time, getClipStart() gives 0 and splitClip() does nothing.
    if (time < 0.0 || Platform::approximatelyEqual(time, getClipStart(uid)))
        return noUid;

    return splitClip(uid, time, context);
}

Uid Track::splitClip(Uid clipUid, double time, const ActionContext& context)
{
    const auto [start, length, contentOffset] = getClipPlacement(clipUid);

    if (!hasClip(clipUid) || time <= start)
        return noUid;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::splitClipAt", context);
    // Copied before anything is shortened, so that a failed copy leaves the original as it was.
    const auto rightUid = arrangement.copyClip(arrangement.getClip(clipUid), context);

    if (rightUid == noUid)
        return noUid;

    // A detached clip's notes carry on across the cut; anything else starts afresh there.
    const auto rightOffset = isClipDetached(clipUid) ? contentOffset + time - start : 0.0;

    // The start and length used here date from before the cut. A detached clip at 4, 16 long with
    // offset 2, cut at 10, keeps 6 ticks; the right part gets start 10, length 10 and offset 2 +
    // 10 - 4 = 8.
    setClipLength(clipUid, time - start, context);
    attachClip(rightUid, { time, start + length - time, rightOffset }, context);
    return rightUid;
}

std::vector<Uid> Track::splitAtIntervalBounds(double start, double length, double grid, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::splitAtIntervalBounds", context);

    // A clip from 0 to 16 with an interval from 4 to 12 is cut at 4, and then its right part is
    // cut at 12, which leaves 4 to 12 as a clip to return. The grid affects the choice of clips,
    // not where the cuts fall.
    splitClipAt(start, context);
    splitClipAt(start + length, context);
    return getClipUidsInInterval(start, length, grid);
}

void Track::clearInterval(double start, double length, const std::vector<Uid>& clipsToKeep, double grid,
                          const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::clearInterval", context);

    // The uids are compared after the cuts, and the right part of a cut has a uid of its own.
    for (const auto uid : splitAtIntervalBounds(start, length, grid, context))
        if (std::ranges::find(clipsToKeep, uid) == clipsToKeep.end())
            arrangement.deleteClip(uid, context);
}

std::vector<Track::PlacedClip> Track::copyClipsInInterval(double start, double length, double grid,
                                                          const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::copyClipsInInterval", context);
    std::vector<PlacedClip> copies;

    for (const auto uid : getClipUidsInInterval(start, length, grid))
    {
        const auto copyUid = arrangement.copyClip(arrangement.getClip(uid), context);

        if (copyUid == noUid)
            continue;

        const auto source = getClipPlacement(uid);
        // The track's own clips stay uncut; the copy is trimmed through its placement. For an
        // interval from 8 to 16 and a clip at 4, 8 long with offset 1, the copy gets start 0 and
        // length 4. Its offset is 5 if the clip is detached, otherwise 1.
        const auto from = std::max(start, source.start);
        const auto to = std::min(start + length, source.start + source.length);
        const auto skippedContent = isClipDetached(uid) ? from - source.start : 0.0;

        copies.push_back({ copyUid, from - start, to - from, source.contentOffset + skippedContent });
    }

    return copies;
}

std::vector<Uid> Track::pasteClipsAtTime(const std::vector<PlacedClip>& clips, double time, double length, double grid,
                                         const ActionContext& context)
{
    if (length <= 0.0 || time < 0.0 || clips.empty())
        return {};

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::pasteClipsAtTime", context);
    // Clearing has to come before placing, or it would delete the pasted clips as well.
    clearInterval(time, length, {}, grid, context);
    return attachClipsAt(clips, time, context);
}

std::vector<Uid> Track::copyClipsInIntervalsAtTime(double start, double length, double time, double grid,
                                                   const ActionContext& context)
{
    if (length == 0.0 || start < 0.0)
        return {};

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::copyClipsInIntervalsAtTime");
    // The copies are made before the paste clears its interval, so source and destination may
    // overlap.
    return pasteClipsAtTime(copyClipsInInterval(start, length, grid, context), time, length, grid, context);
}

void Track::moveClipsInInterval(const IntervalMove& move, const ActionContext& context)
{
    if (move.to < 0.0 || move.from < 0.0 || move.length <= 0.0 || move.to == move.from)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::moveClipsInInterval", context);
    std::vector<PlacedClip> moved;

    for (const auto uid : splitAtIntervalBounds(move.from, move.length, move.grid, context))
    {
        const auto [start, length, contentOffset] = getClipPlacement(uid);
        const auto newStart = start - move.from + move.to;
        // A clip can start before move.from if it was not cut there. Moving from 8 to 0, a clip at
        // 6 that is 4 long would land at -2, so it loses 2 ticks at the front and is placed at 0
        // with length 2.
        const auto beforeZero = std::max(0.0, -newStart);

        // Taken off before the destination is cleared, which would otherwise delete moving clips
        // that lie in it.
        detachClip(uid, context);

        // A clip that would end at or before zero is not placed again.
        if (beforeZero == 0.0 || beforeZero < length)
            moved.push_back({ uid, newStart + beforeZero, length - beforeZero, contentOffset + beforeZero });
    }

    if (move.clearDestination)
        clearInterval(move.to, move.length, {}, move.grid, context);

    // The starts are already times on the track, hence the base of 0.
    attachClipsAt(moved, 0.0, context);
}

void Track::insertTime(double time, double amount, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Track::insertTime", context);
    // Cuts even where splitClipAt() would take the time as equal to the clip's start. Otherwise a
    // clip that begins a hair earlier would be shifted whole.
    splitClip(getClipUidAt(time), time, context);

    // The latest moves first, so that no clip lands on one that has yet to move.
    auto later = getClipUidsInInterval(time, std::numeric_limits<double>::infinity());
    std::ranges::reverse(later);

    for (const auto uid : later)
        setClipStart(uid, getClipStart(uid) + amount, context);
}

} // namespace Orvanta::Core::Sequencer
