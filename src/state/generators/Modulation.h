#pragma once

#include "state/generators/ChordRows.h"

// Ways from one key into another.
namespace Orvanta::State::Utils
{
/** Short progressions that lead from the source key into the destination.

    Keys that share two to four triads go through those in every order. Major and minor keys that share none, or all
    seven, have fixed progressions. Any other pair has no pathway. */
ChordRows getModulationPathway(const ScalePtr& source, const ScalePtr& destination, int octave);

/** The triads of the first scale that lie wholly in the second, in degree order. */
ChordList getCommonChords(const ScalePtr& a, const ScalePtr& b, int octave);

/** The destination's diatonic chords, in the octave that lies nearest to the source's. */
ChordList getDestinationScaleChords(const ScalePtr& source, const ScalePtr& destination, int noteCount, int octave);
} // namespace Orvanta::State::Utils
