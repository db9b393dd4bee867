#pragma once

#include "core/sequencer/clips/actions/NoteSequenceAction.h"

namespace Orvanta::Core::Sequencer
{
/** Base of the edits of a chord that modifiers reshape. The chord as it is heard, with the edit made, becomes the
    sequence's notes, and the clip's own transforms give way to duplicates with default settings. */
class NoteSequenceChordDestructiveAction : public NoteSequenceAction
{
protected:
    NoteSequenceChordDestructiveAction(NoteSequence& sequence, NoteList newNotes, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) final { sequence.restoreSnapshot(context, after); }
    void undoOn(NoteSequence& sequence) final { sequence.restoreSnapshot(context, before); }

    const NoteSequence::Snapshot before;
    NoteSequence::Snapshot after;
};

class NoteSequenceChordDestructiveAddAction final : public NoteSequenceChordDestructiveAction
{
public:
    NoteSequenceChordDestructiveAddAction(NoteSequence& sequence, const NoteList& addedNotes,
                                          const ActionContext& actionContext);
};

/** Deletes every note on a selected key. */
class NoteSequenceChordDestructiveDeleteAction final : public NoteSequenceChordDestructiveAction
{
public:
    NoteSequenceChordDestructiveDeleteAction(NoteSequence& sequence, const TransformedNotes& selection,
                                             const ActionContext& actionContext);
};

/** Transposes every note on a selected key. */
class NoteSequenceChordDestructiveDeltaAction final : public NoteSequenceChordDestructiveAction
{
public:
    NoteSequenceChordDestructiveDeltaAction(NoteSequence& sequence, const TransformedNotes& selection, int keyDelta,
                                            const ActionContext& actionContext);
};
} // namespace Orvanta::Core::Sequencer
