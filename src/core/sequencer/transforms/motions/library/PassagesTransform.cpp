/*
 * Replaces a chord's notes with a library passage laid over it. generatePattern has voicePassage
 * write into a workspace kept between chords, then copies the result back.
 */
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"

#include "core/music_theory/Note.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/Chord.h"

namespace Orvanta::Core::Sequencer::Passages
{
void Transform::refreshParameters()
{
    if (!getPatternId().isNull())
        createPatternParameters("Pattern", getLibrary().getPassageChoices());
}

Data::ExpressionSetPtr Transform::getPattern() const
{
    return getLibrary().getPassageSet(getPatternId());
}

double Transform::getResolution() const
{
    // The passage lasts a whole note divided by the speed, so this is a quarter of it at any
    // speed.
    return ticksPerQuarterNote / getSpeedFactor();
}

bool Transform::generatePattern(TransformedNotes& notes)
{
    const auto set = getPattern();
    const auto chord = findCommonChord(notes);

    if (set == nullptr || chord == nullptr || chord->getRootNote() == nullptr)
        return false;

    if (!voicePassage(set->expressionsData, notes, chord->getRootNote()->getPitch(),
                      ticksPerWholeNote / getSpeedFactor(), getMostCycleNotes(), room))
        return false;

    // Copied and not moved, so the workspace keeps its capacity for the next chord.
    notes.assign(room.passage.begin(), room.passage.end());
    return true;
}

void Transform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    LibraryMotion::reserveWorkspace(mostChordNotes, mostCycleNotes);

    // Without a pattern nothing is reserved, as generatePattern then stops before using the room.
    if (const auto set = getPattern(); set != nullptr)
        room.reserve(set->expressionsData.events.size(), mostCycleNotes);
}
} // namespace Orvanta::Core::Sequencer::Passages
