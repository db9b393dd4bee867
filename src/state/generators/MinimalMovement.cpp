/*
 * Revoices a chord so that its voices move little from the chord before. The pitches are worked
 * out on pitch classes first and then applied as signed steps to the real MIDI pitches, which
 * keeps each voice in its register.
 */
#include "state/generators/MinimalMovement.h"

#include "core/music_theory/Chord.h"

#include <optional>

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
PitchClassSet pitchClassesOfPitches(const std::vector<int>& pitches)
{
    PitchClassSet pitchClasses;

    for (const auto pitch : pitches)
        pitchClasses.set(pitchClassIndex(pitch));

    return pitchClasses;
}

/** The signed semitones of the shorter way between two pitch classes. A tritone stays inside the octave. */
int shortestStep(int from, int to)
{
    // From 11 to 0 the raw step is -11, which becomes +1. From 6 to 0 it is -6 and stays.
    const auto step = to - from;

    if (std::abs(step) <= Interval::tritone)
        return step;

    return step > 0 ? step - semitonesPerOctave : step + semitonesPerOctave;
}

/** Of two targets that are equally near, the lower pitch class wins. */
std::optional<int> findStepToNearest(int from, PitchClassSet targets)
{
    std::optional<int> best;

    for (int target = 0; target < semitonesPerOctave; ++target)
    {
        const auto step = shortestStep(from, target);

        // The strict comparison keeps the first of two equal steps: from 2, with targets 0 and 4,
        // the step is -2.
        if (targets[pitchClassIndex(target)] && (!best || std::abs(step) < std::abs(*best)))
            best = step;
    }

    return best;
}
} // namespace

std::vector<int> getMinimalMovementPitches(const std::vector<int>& previous, const std::vector<int>& next)
{
    const auto nextTones = pitchClassesOfPitches(next);
    // Tones already present are no targets. From 60, 64, 67 to an A minor triad the one new tone
    // is 9, so 67 moves to 69 and the others stay.
    const auto newTones = nextTones & ~pitchClassesOfPitches(previous);
    std::vector<int> moved;

    for (const auto pitch : previous)
    {
        if (nextTones[pitchClassIndex(pitch)])
            moved.push_back(pitch);
        else if (const auto step = findStepToNearest(pitchClassOf(pitch), newTones))
            moved.push_back(pitch + *step);
    }

    return moved;
}

void applyPitchesToChord(const ChordPtr& chord, const std::vector<int>& pitches)
{
    if (chord == nullptr)
        return;

    const auto root = chord->getRoot() != nullptr ? chord->getRoot()->getPitch() : 0;

    // The voicing is stored relative to the C of the chord's octave, so that C is subtracted from
    // the MIDI pitches.
    chord->setVoicing(std::make_shared<Voicing>(transposed(pitches, -midiPitchOfC(chord->getOctave())),
                                                Voicing::Source::detection, root));
    // The pitches already settle which note is lowest.
    chord->setInversion(0);
}

void applyMinimalMovement(const ChordPtr& source, const ChordPtr& target)
{
    if (source != nullptr && target != nullptr)
        applyPitchesToChord(target, getMinimalMovementPitches(source->getMidiPitches(), target->getMidiPitches()));
}
} // namespace Orvanta::State::Utils
