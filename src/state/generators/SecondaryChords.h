#pragma once

#include "state/generators/ChordRows.h"

// The chords that lead into each degree of a scale as if it were the tonic of a scale of the same type. A degree that
// has no such chord is left out.
namespace Orvanta::State::Utils
{
/** The seventh chord on the fifth of each degree: a minor seventh in a minor key. */
ChordList getSecondaryDominantChords(const ScalePtr& scale, int octave);

/** The chord on the second of each degree. */
ChordList getSecondaryPreDominantChords(const ScalePtr& scale, int noteCount, int octave);
} // namespace Orvanta::State::Utils
