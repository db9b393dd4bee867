#pragma once

#include "state/generators/ChordRows.h"

namespace Orvanta::State::Utils
{
/** Leads each of the previous voices into the next chord: a common tone stays, and any other voice goes to the nearest
    of the new tones, or is dropped when there is none. The result is in the order of the previous pitches. */
std::vector<int> getMinimalMovementPitches(const std::vector<int>& previous, const std::vector<int>& next);

/** Makes the chord sound these MIDI pitches. Its root, type and octave stay. */
void applyPitchesToChord(const ChordPtr& chord, const std::vector<int>& pitches);

/** Revoices the target to lie as near to the source as it can. */
void applyMinimalMovement(const ChordPtr& source, const ChordPtr& target);
} // namespace Orvanta::State::Utils
