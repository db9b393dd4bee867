/*
 * Applies and reverts the addition, removal and reordering of tracks through the arrangement's own
 * operations. A position is kept as the uid of the preceding track, not as an index. Removal and
 * reordering read that uid in their constructors, so they must be created while the track is still
 * in its old place. Undo needs the arrangement back in the state that perform() left, or the
 * remembered neighbour may be wrong.
 */
#include "core/sequencer/arrangement/actions/ArrangementActions.h"

namespace Orvanta::Core::Sequencer
{

ArrangementAction::ArrangementAction(Arrangement& target, const ActionContext& actionContext)
    : SequencerAction(actionContext), arrangement(target.shared_from_this())
{
}

void ArrangementAction::restoreTrack(const ActionContext& how, Uid previousUid, const std::shared_ptr<Track>& track)
{
    // With tracks A, B, C, restoring B goes behind A's uid; restoring A gets noUid, as nothing
    // precedes it.
    if (previousUid == noUid)
        arrangement->addTrackToBegin(how, track);
    else
        arrangement->addTrackAfter(how, previousUid, track);
}

ArrangementAddTrackAction::ArrangementAddTrackAction(Arrangement& target, std::shared_ptr<Track> added, Uid after,
                                                     const ActionContext& actionContext)
    : ArrangementAction(target, actionContext), track(std::move(added)), afterUid(after)
{
}

bool ArrangementAddTrackAction::perform()
{
    arrangement->addTrackAfter(context, afterUid, track);
    return true;
}

bool ArrangementAddTrackAction::undo()
{
    arrangement->removeTrack(context, track);
    return true;
}

// The uid is read through the member, because `removed` has been moved from by then; `track` must
// stay declared before `previousUid`.
ArrangementRemoveTrackAction::ArrangementRemoveTrackAction(Arrangement& target, std::shared_ptr<Track> removed,
                                                           const ActionContext& actionContext)
    : ArrangementAction(target, actionContext),
      track(std::move(removed)),
      previousUid(target.getPreviousTrackUid(track->getUid()))
{
}

bool ArrangementRemoveTrackAction::perform()
{
    arrangement->removeTrack(context, track);
    return true;
}

bool ArrangementRemoveTrackAction::undo()
{
    restoreTrack(context, previousUid, track);
    return true;
}

ArrangementReorderTrackAction::ArrangementReorderTrackAction(Arrangement& target, std::shared_ptr<Track> moved,
                                                             Uid after, const ActionContext& actionContext)
    : ArrangementAction(target, actionContext),
      track(std::move(moved)),
      previousUid(target.getPreviousTrackUid(track->getUid())),
      afterUid(after)
{
}

bool ArrangementReorderTrackAction::perform()
{
    // Moving C behind A in A, B, C leaves A, B and then gives A, C, B. `afterUid` has to name
    // another track, since this one is out of the list during the insertion.
    arrangement->removeTrack(context.withoutNotify(), track);
    arrangement->addTrackAfter(context.withoutNotify(), afterUid, track);
    announce();
    return true;
}

bool ArrangementReorderTrackAction::undo()
{
    arrangement->removeTrack(context.withoutNotify(), track);
    restoreTrack(context.withoutNotify(), previousUid, track);
    announce();
    return true;
}

void ArrangementReorderTrackAction::announce()
{
    // withoutNotify() returned copies, so the stored context still tells whether the caller wanted
    // observers to hear.
    if (context.notify)
        arrangement->notifyObservers(&Arrangement::Observer::onTrackReordered, *arrangement, track->getUid());
}

} // namespace Orvanta::Core::Sequencer
