#pragma once

#include "state/colours/ColourSettings.h"
#include "state/generators/ChordRows.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Core::Data
{
class ChordSets;
}

// The chords of a scale in other inversions, types and voicings.
namespace Orvanta::State::Utils
{
struct VoicingsChordSetRow
{
    juce::String name {};
    ChordList chords {};
};

/** The scale's triads in an inversion or a drop voicing. An option that is neither leaves them in root position. */
ChordList getInvertedTriads(const ScalePtr& scale, ColourSettings::InversionSubcategory option, int octave);

/** The chord with some voices, counted from 1 at the top, an octave lower: `{ 2, 3 }` is "drop 2 and 3". */
ChordPtr rebuildChordVoicing(const ChordPtr& chord, std::initializer_list<std::size_t> voicesToDrop);

/** Every chord of the catalogue that lies in the scale and has its root on a degree, counted from 0. */
ChordList getChordsOnDegree(const ScalePtr& scale, int degree, int octave);

/** The scale's triads in one of the three open voicings; nothing for any other option. */
ChordList getOpenVoicingChords(const ScalePtr& scale, ColourSettings::VoicingSubcategory option, int octave);

/** A "Voicings" chord set carried into the scale or, without a scale, as it is stored. */
VoicingsChordSetRow getVoicingsChordSetRow(const Core::Data::ChordSets& chordSets, const ScalePtr& scale, int index,
                                           int octave);
} // namespace Orvanta::State::Utils
