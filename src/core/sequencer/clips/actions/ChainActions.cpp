#include "core/sequencer/clips/actions/ChainActions.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
/** Notes that will sound as the sequence does now, once they pass through the transforms that a detached clip keeps. */
NoteList bakePlayedNotes(NoteSequence& sequence)
{
    auto stillApplying = sequence.getAttachedTransformList();
    std::erase_if(stillApplying,
                  [](const auto& transform) {
                      return transform->isGlobal() || !appliesToDetachedClip(transform->getTypeIndex())
                             || !transform->shouldApply();
                  });

    NoteList baked;
    for (const auto& played : sequence.getTransformedNotes())
    {
        NoteData data { played.key, played.velocity, played.start, played.length };
        for (const auto& transform : stillApplying)
            transform->applyToNote(data);

        baked.push_back(sequence.makeNote(data));
    }

    return baked;
}
} // namespace

TransformAddAction::TransformAddAction(NoteSequence& sequence, std::shared_ptr<Transform> addedTransform,
                                       NoteSequence::ChainEnd chainEnd, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext),
      previousTransforms(sequence.getAttachedTransformList()),
      transform(std::move(addedTransform)),
      end(chainEnd)
{
}

void TransformAddAction::performOn(NoteSequence& sequence)
{
    sequence.addTransform(context, transform, end);
}

void TransformAddAction::undoOn(NoteSequence& sequence)
{
    auto transforms = sequence.withCurrentMasterTransform(previousTransforms);

    // What this action added may itself be the master transform.
    if (std::ranges::count(previousTransforms, transform) == 0)
        std::erase(transforms, transform);

    sequence.replaceTransforms(context, std::move(transforms));
}

TransformRemoveAction::TransformRemoveAction(NoteSequence& sequence, std::shared_ptr<Transform> removedTransform,
                                             const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext),
      previousTransforms(sequence.getAttachedTransformList()),
      transform(std::move(removedTransform))
{
}

void TransformRemoveAction::performOn(NoteSequence& sequence)
{
    auto transforms = sequence.getAttachedTransformList();
    std::erase(transforms, transform);
    sequence.replaceTransforms(context, std::move(transforms));
}

void TransformRemoveAction::undoOn(NoteSequence& sequence)
{
    sequence.replaceTransforms(context, sequence.withCurrentMasterTransform(previousTransforms));
}

NoteSequenceDetachAction::NoteSequenceDetachAction(NoteSequence& sequence, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext), before(sequence.takeSnapshot())
{
}

void NoteSequenceDetachAction::performOn(NoteSequence& sequence)
{
    if (after)
    {
        sequence.restoreSnapshot(context, *after);
        return;
    }

    // A track detaches its clips each time they are placed. Baking them again would pile up humanize and timing.
    if (!sequence.isDetached())
        sequence.replaceNotes(ActionContext::silent(), bakePlayedNotes(sequence));

    sequence.detach(ActionContext::silent());
    after = sequence.takeSnapshot();
    sequence.finishChainChange(context);
}

void NoteSequenceDetachAction::undoOn(NoteSequence& sequence)
{
    sequence.restoreSnapshot(context, before);
}

NoteSequenceReattachAction::NoteSequenceReattachAction(NoteSequence& sequence, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext), before(sequence.takeSnapshot())
{
}
} // namespace Orvanta::Core::Sequencer
