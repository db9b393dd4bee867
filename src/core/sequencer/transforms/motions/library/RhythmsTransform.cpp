/*
 * Turns every note of the chord into a voice, in the order given, and replays on them the pattern
 * fitted to that number of notes.
 */
#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"

#include "core/music_theory/Pitch.h"

namespace Orvanta::Core::Sequencer::Expression::Rhythms
{
bool Transform::applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord&,
                                double speedFactor)
{
    voices.clear();

    // The added 1 means that an octaveDiff of 0 raises key 60 to 72, while -1 leaves it at 60.
    for (const auto& note : notes)
        voices.push_back({ note, note.key + MusicTheory::semitonesPerOctave * (set->octaveDiff + 1) });

    return replayEvents(notes, fitToNoteCount(*set, notes.size()), voices, speedFactor);
}

void Transform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    ExpressionTransform::reserveWorkspace(mostChordNotes, mostCycleNotes);
    reserveFittedRoom(mostChordNotes);
    voices.reserve(mostChordNotes);
}
} // namespace Orvanta::Core::Sequencer::Expression::Rhythms
