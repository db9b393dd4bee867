#pragma once

namespace Orvanta::Playback
{
/** What the keys lock makes of a key, numbered as the choices of its parameter. */
enum class KeysLockType
{
    /** A near note of the selected scale. */
    scaleNotesMapped,

    /** Nothing unless the key is in the scale. */
    scaleNotesOnly,

    /** From here on black keys are silent. The white keys play the scale's degrees. */
    scaleWhiteKeys,

    /** The tones of the current chord. */
    chordNotes,

    /** The seven tones of the chord, stacked up to its thirteenth. */
    chordExtensions,

    /** The degrees of the chord's own scale. */
    chordScales
};

constexpr bool followsChords(KeysLockType type)
{
    return type >= KeysLockType::chordNotes && type <= KeysLockType::chordScales;
}
} // namespace Orvanta::Playback
