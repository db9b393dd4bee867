/*
 * Sets up the undoable note edits and carries out those made in place. Adding, removing and
 * replacing work on note lists captured at construction, while NoteChangeAction copies note
 * values, finds the live notes by uid and leaves the edit itself to change() in the subclass.
 */
#include "core/sequencer/clips/actions/NoteActions.h"

namespace Orvanta::Core::Sequencer
{
NoteAddAction::NoteAddAction(NoteSequence& sequence, NoteList addedNotes, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext), notes(std::move(addedNotes))
{
}

NoteRemoveAction::NoteRemoveAction(NoteSequence& sequence, NoteList removedNotes, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext), notes(std::move(removedNotes))
{
}

// The list to return to is read here, so construct the action before the sequence's notes are
// altered.
NoteReplaceAction::NoteReplaceAction(NoteSequence& sequence, NoteList newNotes, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext), previousNotes(sequence.getNotes()), notes(std::move(newNotes))
{
}

NoteChangeAction::NoteChangeAction(NoteSequence& sequence, const NoteList& notes, const ActionContext& actionContext)
    : NoteSequenceAction(sequence, actionContext)
{
    // Copies values, not handles: a handle would show the edited note, leaving undo nothing to
    // restore.
    for (const auto& note : notes)
        snapshot.push_back(*note);
}

void NoteChangeAction::performOn(NoteSequence& sequence)
{
    // A note no longer in the sequence is skipped. Redo starts from restored values, so a delta
    // does not add up: 60 becomes 63, then 60, then 63 again.
    for (const auto& original : snapshot)
        if (const auto note = sequence.getNote(original.getUid()))
            change(*note);

    finish(sequence);
}

void NoteChangeAction::undoOn(NoteSequence& sequence)
{
    // Assigns into the existing note, which keeps handles to it valid.
    for (const auto& original : snapshot)
        if (const auto note = sequence.getNote(original.getUid()))
            *note = original;

    finish(sequence);
}

void NoteChangeAction::finish(NoteSequence& sequence) const
{
    // Takes only the notify setting from the action's own context.
    sequence.finishNoteChange(ActionContext::unrecorded().withNotify(context.notify));
}

NoteChangeDeltaAction::NoteChangeDeltaAction(NoteSequence& sequence, const NoteList& notes, const NoteDelta& noteDelta,
                                             const ActionContext& actionContext)
    : NoteChangeAction(sequence, notes, actionContext), delta(noteDelta)
{
}

void NoteChangeDeltaAction::change(Note& note) const
{
    note.key = static_cast<std::uint8_t>(note.key + delta.key);
    // Clamped as an int before narrowing, so velocity 10 with -20 gives lowestVelocity and does
    // not wrap.
    note.velocity =
        static_cast<std::uint8_t>(std::clamp(note.velocity + delta.velocity, lowestVelocity, highestVelocity));
    note.start += delta.start;
    note.length += delta.length;
}

NoteSetLengthAction::NoteSetLengthAction(NoteSequence& sequence, const NoteList& notes, double newLength,
                                         const ActionContext& actionContext)
    : NoteChangeAction(sequence, notes, actionContext), length(newLength)
{
}

NoteSetVelocityAction::NoteSetVelocityAction(NoteSequence& sequence, const NoteList& notes, std::uint8_t newVelocity,
                                             const ActionContext& actionContext)
    : NoteChangeAction(sequence, notes, actionContext), velocity(newVelocity)
{
}
} // namespace Orvanta::Core::Sequencer
