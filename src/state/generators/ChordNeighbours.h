#pragma once

#include "state/generators/ChordRows.h"

// Chords that lie one step away from a given chord.
namespace Orvanta::State::Utils
{
/** The other common chords on the same root that have as many notes or up to two more, smallest first. */
ChordList getRelatedChords(const ChordPtr& chord);

/** The minor and the major triad on the flat sixth, the sixth, the flat third and the third above the chord's root. */
ChordList getMediantChords(const ChordPtr& chord, int octave);

/** The results of the moves P, L, R, N and S, in this order. */
ChordList getNeoRiemannianChords(const ChordPtr& chord);
} // namespace Orvanta::State::Utils
