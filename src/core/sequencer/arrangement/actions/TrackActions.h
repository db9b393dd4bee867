#pragma once

#include "core/sequencer/arrangement/Track.h"

namespace Orvanta::Core::Sequencer
{

/** Base of the actions on one placement of a track. They find the clip by uid, and do nothing when it is gone. */
class TrackAction : public SequencerAction
{
protected:
    TrackAction(Track& target, Uid uid, const ActionContext& actionContext);

    const std::shared_ptr<Track> track;
    const Uid clipUid;
};

/** Puts a clip on a track.

    The first placement changes the clip's sequence outside the undo history: it adds transforms, and may take a motion
    away or detach the clip. Later actions refer to what it made, so a replay must not do that work anew. Instead the
    action remembers the sequence as it was on the track and off it.
*/
class TrackAddClipAction : public TrackAction
{
public:
    TrackAddClipAction(Track&, Uid clipUid, const Track::ClipPlacement&, const ActionContext&);

    bool perform() override;
    bool undo() override;

protected:
    /** False while there is nothing for undo() to take back, as after placing a clip that was there already. */
    bool holdsPlacement = false;

private:
    void prepare(NoteSequence& sequence) const;

    const Track::ClipPlacement placement;
    std::optional<NoteSequence::Snapshot> sequenceOffTrack, sequenceOnTrack;
    std::set<Uid> globalsWhenRemoved;
};

/** Takes a clip off a track: the mirror image of putting it there. */
class TrackRemoveClipAction final : public TrackAddClipAction
{
public:
    TrackRemoveClipAction(Track&, Uid clipUid, const ActionContext&);

    bool perform() override;
    bool undo() override;

private:
    const bool wasPlaced;
};

/** Changes one value of a placement, given the track's operations that read and write it. */
template <auto read, auto write>
class TrackChangePlacementAction final : public TrackAction
{
public:
    TrackChangePlacementAction(Track& target, Uid uid, double value, const ActionContext& actionContext)
        : TrackAction(target, uid, actionContext), oldValue(std::invoke(read, target, uid)), newValue(value)
    {
    }

    bool perform() override { return change(newValue); }
    bool undo() override { return change(oldValue); }

private:
    bool change(double value)
    {
        std::invoke(write, *track, context, clipUid, value);
        return true;
    }

    const double oldValue, newValue;
};

/** Pairs it with the track's private operations. */
struct TrackActionTypes
{
    using Move = TrackChangePlacementAction<&Track::getClipStart, &Track::moveClip>;
    using Resize = TrackChangePlacementAction<&Track::getClipLength, &Track::resizeClip>;
    using SetContentOffset = TrackChangePlacementAction<&Track::getClipContentOffset, &Track::setContentOffset>;
};

using TrackMoveClipAction = TrackActionTypes::Move;
using TrackResizeClipAction = TrackActionTypes::Resize;
using TrackSetContentOffsetAction = TrackActionTypes::SetContentOffset;

} // namespace Orvanta::Core::Sequencer
