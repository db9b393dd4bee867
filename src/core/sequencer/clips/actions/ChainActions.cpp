#include "core/sequencer/clips/actions/ChainActions.h"

#include <algorithm>
#include <ranges>

namespace Orvanta::Core::Sequencer
{
namespace
{
/** Humanizing draws its moves from the uid of a note, and under about one uid in three no velocity comes out as the
    one played. After this many uids a note is made as a drawn one is, and may play a little differently. */
constexpr Uid uidsToTry = 4096;

/** The note that the transforms of a detached clip play as the one given, under the first uid with which they do. */
std::shared_ptr<Note> makeSourceNote(NoteSequence& sequence, const TransformList& stillApplying, const NoteData& played)
{
    const auto firstUid = sequence.getNextNoteUid();

    for (Uid tried = 0; tried < uidsToTry && firstUid + tried >= firstUid; ++tried)
    {
        auto source = played;
        const auto found = std::ranges::all_of(stillApplying | std::views::reverse, [&](const auto& transform)
                                               { return transform->findSourceNote(source, firstUid + tried); });
        if (found)
            return sequence.makeNote(source, firstUid + tried);
    }

    auto source = played;
    for (const auto& transform : stillApplying | std::views::reverse)
        transform->applyToNote(source);

    return sequence.makeNote(source);
}

/** Notes that sound as the sequence did before it was detached, once they pass through the transforms that the
    detached sequence keeps, for these apply again. The density and rotation of a timing modifier move notes between
    bars and steps, and stay in what it plays twice. */
NoteList bakePlayedNotes(NoteSequence& sequence, const TransformedNotes& played)
{
    auto stillApplying = sequence.getAttachedTransformList();
    std::erase_if(stillApplying, [](const auto& transform)
                  { return transform->getTypeIndex() == TransformType::master || !transform->shouldApply(); });

    NoteList baked;
    for (const auto& note : played)
        baked.push_back(makeSourceNote(sequence, stillApplying, { note.key, note.velocity, note.start, note.length }));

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
    const auto wasDetached = sequence.isDetached();
    const auto played = sequence.getTransformedNotes();
    sequence.detach(ActionContext::silent());

    // Made for the chain as it is once detached: without the global transforms, with the default modifiers.
    if (!wasDetached)
        sequence.replaceNotes(ActionContext::silent(), bakePlayedNotes(sequence, played));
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
