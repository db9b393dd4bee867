/*
 * Places a clip on a track and takes it off again, switching its note sequence between two
 * remembered states. Placing saves the state off the track first, and taking off saves the state
 * on the track before it restores the other. Removal runs the same two steps in the opposite
 * order.
 */
#include "core/sequencer/arrangement/actions/TrackActions.h"

#include "core/sequencer/arrangement/PlacementTransforms.h"
#include "core/sequencer/arrangement/Project.h"

namespace Orvanta::Core::Sequencer
{

TrackAction::TrackAction(Track& target, Uid uid, const ActionContext& actionContext)
    : SequencerAction(actionContext), track(target.shared_from_this()), clipUid(uid)
{
}

TrackAddClipAction::TrackAddClipAction(Track& target, Uid uid, const Track::ClipPlacement& where,
                                       const ActionContext& actionContext)
    : TrackAction(target, uid, actionContext), placement(where)
{
}

bool TrackAddClipAction::perform()
{
    // Decided anew on each run: if the clip is already there, nothing changes and undo() leaves
    // the earlier placement alone.
    holdsPlacement = !track->hasClip(clipUid);

    if (!holdsPlacement)
        return true;

    // Must come before addClip(), whose callback alters the sequence.
    if (const auto* sequence = track->getArrangement().getNoteSequence(clipUid))
        sequenceOffTrack = sequence->takeSnapshot();

    track->addClip(context, clipUid, placement, [this](NoteSequence& sequence) { prepare(sequence); });
    return true;
}

bool TrackAddClipAction::undo()
{
    if (!holdsPlacement || !track->hasClip(clipUid))
        return true;

    const auto& arrangement = track->getArrangement();

    if (const auto* sequence = arrangement.getNoteSequence(clipUid))
        sequenceOnTrack = sequence->takeSnapshot();

    // Lets prepare() notice a change made meanwhile: {4, 7} now and {4, 9} at the redo differ, so
    // a master track attaches the globals again.
    globalsWhenRemoved = arrangement.getProject().getGlobalTransformUids();
    track->removeClip(context, clipUid);

    // There is no such snapshot when a removal action runs for the first time; the sequence then
    // stays as removeClip() left it.
    if (auto* sequence = arrangement.getNoteSequence(clipUid); sequence != nullptr && sequenceOffTrack)
        sequence->restoreSnapshot(context.withoutUndo(), *sequenceOffTrack);

    return true;
}

void TrackAddClipAction::prepare(NoteSequence& sequence) const
{
    const auto unrecorded = context.withoutUndo();

    if (!sequenceOnTrack)
    {
        givePlacementTransforms(sequence, *track, unrecorded);
        return;
    }

    sequence.restoreSnapshot(unrecorded, *sequenceOnTrack);

    // Global transforms can be replaced while recording is suspended.
    if (track->isMaster() && sequence.getProject().getGlobalTransformUids() != globalsWhenRemoved)
        sequence.attachGlobalTransforms(unrecorded);
}

TrackRemoveClipAction::TrackRemoveClipAction(Track& target, Uid uid, const ActionContext& actionContext)
    : TrackAddClipAction(target, uid, target.getClipPlacement(uid), actionContext), wasPlaced(target.hasClip(uid))
{
    // The inherited undo(), which does the removing, would otherwise return early.
    holdsPlacement = wasPlaced;
}

bool TrackRemoveClipAction::perform()
{
    return TrackAddClipAction::undo();
}

bool TrackRemoveClipAction::undo()
{
    // Without this test, undoing the removal of a clip that was not on the track would place it
    // there.
    return !wasPlaced || TrackAddClipAction::perform();
}

} // namespace Orvanta::Core::Sequencer
