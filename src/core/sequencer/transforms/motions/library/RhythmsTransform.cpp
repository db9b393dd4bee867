#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"

#include "core/music_theory/Pitch.h"

namespace Orvanta::Core::Sequencer::Expression::Rhythms
{
bool Transform::applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord&,
                                double speedFactor)
{
    std::vector<Voice> voices;

    for (const auto& note : notes)
        voices.push_back({ note, note.key + MusicTheory::semitonesPerOctave * (set->octaveDiff + 1) });

    if (set->expressionsData.metaData.allNotesNumber.size() < notes.size())
        return replayEvents(notes, set->withNoteCount(static_cast<int>(notes.size())), voices, speedFactor);

    return replayEvents(notes, *set, voices, speedFactor);
}
} // namespace Orvanta::Core::Sequencer::Expression::Rhythms
