/*
 * Copies the value of each note alongside the snapshot, whose pointers lead to notes that later
 * edits may change, and on restoring writes those values back into the same notes before the
 * sequence takes the snapshot up.
 */
#include "core/sequencer/clips/SequenceBackup.h"

#include "core/sequencer/arrangement/Arrangement.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{
namespace
{
bool takesGlobalTransforms(const NoteSequence& sequence)
{
    return !sequence.isDetached() && std::ranges::count(sequence.getArrangement().getMasterSequences(), &sequence) > 0;
}
} // namespace

SequenceBackup::SequenceBackup(const NoteSequence& sequence) : snapshot(sequence.takeSnapshot())
{
    for (const auto& note : snapshot.notes)
        noteValues.push_back(*note);
}

void SequenceBackup::restore(NoteSequence& sequence) const
{
    constexpr auto context = ActionContext::unrecorded();

    for (std::size_t index = 0; index < noteValues.size(); ++index)
        *snapshot.notes[index] = noteValues[index];

    sequence.restoreSnapshot(context, snapshot);
    sequence.detachGlobalTransforms(context);

    // A detached sequence, or one outside the arrangement's master sequences, is left with no
    // global transforms.
    if (takesGlobalTransforms(sequence))
        sequence.attachGlobalTransforms(context);
}
} // namespace Orvanta::Core::Sequencer
