#pragma once

#include "state/generators/ChordRows.h"

// Rows that stand in for the triads of a scale.
namespace Orvanta::State::Utils
{
/** Minor for each major triad and major for each minor one. Any other triad leaves its slot empty. */
ChordList getParallelChords(const ScalePtr& scale, int octave);

/** The triads reflected in the axis that lies halfway between the root and the fifth, each within one octave. */
ChordList getNegativeHarmonyChords(const ScalePtr& scale, int octave);

/** The triads rising from the one at that position, counted from 0; those before it follow an octave higher. */
ChordList getRotatedTriads(const ScalePtr& scale, int octave, int startDegree);

/** The triads rising from the fifth and from the fourth degree. */
ChordList getDominantChords(const ScalePtr& scale, int octave);
ChordList getSubdominantChords(const ScalePtr& scale, int octave);
} // namespace Orvanta::State::Utils
