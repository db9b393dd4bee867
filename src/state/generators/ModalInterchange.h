#pragma once

#include "state/generators/ChordRows.h"

#include <juce_core/juce_core.h>

// The parallel modes of a scale: the other modes of its family, on the same root.
namespace Orvanta::State::Utils
{
/** The diatonic chords of each mode, beginning with the scale's own and going round the family from there. */
ChordRows getModalInterchangeChords(const ScalePtr& scale, int noteCount, int octave);

/** The first row of getModalInterchangeChords(), or nothing for a scale without a family. */
ChordList getOwnModeChords(const ScalePtr& scale, int noteCount, int octave);

/** A label for each row of getModalInterchangeChords(): "Major", "Dorian". */
juce::StringArray getScaleAndModeNames(const ScalePtr& scale);

/** The triads of one mode. Index 0 is the family's parent scale, whichever mode the given scale is. */
ChordList getModeChords(const ScalePtr& scale, int octave, int modeIndex);
} // namespace Orvanta::State::Utils
