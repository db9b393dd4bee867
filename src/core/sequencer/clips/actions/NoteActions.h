#pragma once

#include "core/sequencer/clips/actions/NoteSequenceAction.h"

/** The actions that add, remove and edit notes. None of them swaps a note for a copy, so a handle stays good through
    undo and redo. */
namespace Orvanta::Core::Sequencer
{
class NoteAddAction final : public NoteSequenceAction
{
public:
    NoteAddAction(NoteSequence& sequence, NoteList addedNotes, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override { sequence.addNoteSelection(context, notes); }
    void undoOn(NoteSequence& sequence) override { sequence.removeNoteSelection(context, notes); }

    const NoteList notes;
};

class NoteRemoveAction final : public NoteSequenceAction
{
public:
    NoteRemoveAction(NoteSequence& sequence, NoteList removedNotes, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override { sequence.removeNoteSelection(context, notes); }
    void undoOn(NoteSequence& sequence) override { sequence.addNoteSelection(context, notes); }

    const NoteList notes;
};

/** Replaces all notes of the sequence. */
class NoteReplaceAction final : public NoteSequenceAction
{
public:
    NoteReplaceAction(NoteSequence& sequence, NoteList newNotes, const ActionContext& actionContext);

private:
    void performOn(NoteSequence& sequence) override { sequence.replaceNotes(context, notes); }
    void undoOn(NoteSequence& sequence) override { sequence.replaceNotes(context, previousNotes); }

    const NoteList previousNotes;
    const NoteList notes;
};

/** Base of the actions that edit notes in place, finding them by uid. Both directions run the chain, whatever the
    context says. */
class NoteChangeAction : public NoteSequenceAction
{
protected:
    NoteChangeAction(NoteSequence& sequence, const NoteList& notes, const ActionContext& actionContext);

private:
    virtual void change(Note& note) const = 0;

    void performOn(NoteSequence& sequence) final;
    void undoOn(NoteSequence& sequence) final;
    void finish(NoteSequence& sequence) const;

    /** The edited notes as they were. */
    std::vector<Note> snapshot;
};

class NoteChangeDeltaAction final : public NoteChangeAction
{
public:
    NoteChangeDeltaAction(NoteSequence& sequence, const NoteList& notes, const NoteDelta& noteDelta,
                          const ActionContext& actionContext);

private:
    void change(Note& note) const override;

    const NoteDelta delta;
};

class NoteSetLengthAction final : public NoteChangeAction
{
public:
    NoteSetLengthAction(NoteSequence& sequence, const NoteList& notes, double newLength,
                        const ActionContext& actionContext);

private:
    void change(Note& note) const override { note.length = length; }

    const double length;
};

class NoteSetVelocityAction final : public NoteChangeAction
{
public:
    NoteSetVelocityAction(NoteSequence& sequence, const NoteList& notes, std::uint8_t newVelocity,
                          const ActionContext& actionContext);

private:
    void change(Note& note) const override { note.velocity = velocity; }

    const std::uint8_t velocity;
};
} // namespace Orvanta::Core::Sequencer
