#pragma once

#include "core/sequencer/clips/NoteSequence.h"

namespace Orvanta::Core::Sequencer
{
/** The notes and the chain of a sequence at one moment, proof against later edits of the notes.

    Restoring puts back the very notes and transforms, not copies, because steps of the undo history refer to them.
    Message thread only. */
class SequenceBackup final
{
public:
    explicit SequenceBackup(const NoteSequence& sequence);

    /** Announced, but not recorded. The settings of the transforms, and which global ones apply, stay as they are. */
    void restore(NoteSequence& sequence) const;

private:
    const NoteSequence::Snapshot snapshot;

    /** What each note of the snapshot held. */
    std::vector<Note> noteValues;
};
} // namespace Orvanta::Core::Sequencer
