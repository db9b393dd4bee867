#pragma once

#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/voicing/VoicingData.h"
#include "core/sequencer/transforms/voicing/VoicingMode.h"

namespace Orvanta::Core::Sequencer::Voicing
{

/** The MIDI pitches of the chord in a voicing. Pure computation, for any thread.

    Most modes start afresh from the chord's root and type, close to the scale's tonic so that a progression moves
    little. The bass of an inverted chord stays its bass. A chord whose type is not in the catalogue keeps its pitches.

    @param extracted  is read by Mode::extracted only
    @param scale      may be null, which puts the tonic on C
    @param octave     where the root starts from, if not in the octave above the tonic
    @returns          pitches in no defined order. One that falls off either end of the keyboard is above 127.
*/
std::vector<std::uint8_t> applyGrouping(const Chord& chord, const Data& extracted, const MusicTheory::ScalePtr& scale,
                                        Mode mode, std::optional<int> octave = std::nullopt);

/** Gives each voice of the template the nearest tone of the chord, then adds the tones that got no voice. Unsorted. */
std::vector<std::uint8_t> voiceExtracted(const MusicTheory::Chord& chord, const Data& extracted);

} // namespace Orvanta::Core::Sequencer::Voicing
