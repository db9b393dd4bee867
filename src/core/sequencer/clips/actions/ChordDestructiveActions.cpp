/*
 * Edits a chord by baking what its transforms play into plain notes. Each derived constructor
 * gathers the heard notes, applies its edit through a small helper and passes the list to the
 * base, which builds the complete state for both directions at once. Performing and undoing then
 * just restore one snapshot or the other, so an action has to be constructed while the sequence is
 * still in its unedited state.
 */
#include "core/sequencer/clips/actions/ChordDestructiveActions.h"

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/NoteUtilities.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
// Goes through makeNote for each heard note, so the edits below write to these notes and not to
// the ones the sequence already holds.
NoteList makePlainChordNotes(NoteSequence& sequence)
{
    NoteList notes;
    for (const auto& heard : sequence.getTransformedChordNotes())
        notes.push_back(sequence.makeNote({ heard.key, heard.velocity, heard.start, heard.length }));

    return notes;
}

NoteList withNotes(NoteList notes, const NoteList& added)
{
    notes.insert(notes.end(), added.begin(), added.end());
    return notes;
}

NoteList withoutKeys(NoteList notes, const TransformedNotes& selection)
{
    std::erase_if(notes, [&](const auto& note) { return containsKey(selection, note->key); });
    return notes;
}

// The list holds handles, so the new key is written to the note itself. No limit is applied when
// the sum is narrowed: keyDelta has to keep every selected key in range, as 60 with -12 gives 48.
NoteList withKeysMoved(NoteList notes, const TransformedNotes& selection, int keyDelta)
{
    for (const auto& note : notes)
        if (containsKey(selection, note->key))
            note->key = static_cast<std::uint8_t>(note->key + keyDelta);

    return notes;
}

/** Empty when the transform cannot be duplicated. */
std::shared_ptr<Transform> makeNeutralDuplicate(const Transform& transform)
{
    // The new notes already contain what the transform did; a duplicate that kept its settings
    // would apply the effect a second time.
    const auto uid = transform.duplicate(std::nullopt, ActionContext::silent());
    auto duplicate = transform.getProject().getTransform(uid).lock();
    if (duplicate != nullptr)
        duplicate->reset(ActionContext::silent());

    return duplicate;
}
} // namespace

NoteSequenceChordDestructiveAction::NoteSequenceChordDestructiveAction(NoteSequence& sequence, NoteList newNotes,
                                                                       const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext),
      before(sequence.takeSnapshot()),
      after { .notes = std::move(newNotes), .detached = before.detached }
{
    // Walks the transforms in order, so the successors keep the order of the chain.
    for (const auto& transform : before.transforms)
    {
        // Master and global transforms stay the same object in both snapshots, with their settings
        // untouched.
        const auto isShared = transform->getTypeIndex() == TransformType::master || transform->isGlobal();
        const auto successor = isShared ? transform : makeNeutralDuplicate(*transform);
        if (successor == nullptr)
            continue;

        // The uids are collected anew because a duplicate is looked up under its own uid, not that
        // of the transform it replaces.
        after.transforms.push_back(successor);
        if (successor->getProperties().get(Transform::Keys::detachedClip, false))
            after.detachedTransformUids.push_back(successor->getUid());
    }
}

NoteSequenceChordDestructiveAddAction::NoteSequenceChordDestructiveAddAction(NoteSequence& sequence,
                                                                             const NoteList& addedNotes,
                                                                             const ActionContext& actionContext)
    : NoteSequenceChordDestructiveAction(sequence, withNotes(makePlainChordNotes(sequence), addedNotes), actionContext)
{
}

NoteSequenceChordDestructiveDeleteAction::NoteSequenceChordDestructiveDeleteAction(NoteSequence& sequence,
                                                                                   const TransformedNotes& selection,
                                                                                   const ActionContext& actionContext)
    : NoteSequenceChordDestructiveAction(sequence, withoutKeys(makePlainChordNotes(sequence), selection), actionContext)
{
}

NoteSequenceChordDestructiveDeltaAction::NoteSequenceChordDestructiveDeltaAction(NoteSequence& sequence,
                                                                                 const TransformedNotes& selection,
                                                                                 int keyDelta,
                                                                                 const ActionContext& actionContext)
    : NoteSequenceChordDestructiveAction(sequence, withKeysMoved(makePlainChordNotes(sequence), selection, keyDelta),
                                         actionContext)
{
}
} // namespace Orvanta::Core::Sequencer
