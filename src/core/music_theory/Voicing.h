#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Core::MusicTheory
{
/** How a chord is laid out: its pitch offsets and the way to read them. The chords made from a voicing share it.
    Immutable; any thread. */
class Voicing final
{
public:
    /** Where a voicing comes from. Unless said otherwise its pitches are semitones above C of the chord's octave. */
    enum class Source
    {
        chord, ///< A chord type's intervals above the root.
        named, ///< Identified pitches, or a diatonic chord.
        rest,
        detection,
        userChordSet, ///< A chord set being made from chords.
        user,         ///< A chord-set file.
        song,
        artist,
        community,
        voicing,      ///< The built-in "Voicings" sets.
        degreePattern ///< Scale degrees, written as pitches of a scale on C.
    };

    /** The source for a chord set's type ("song", "user"). Any other text ("bright", "") is a degree pattern. */
    static Source sourceFromTag(const juce::String& tag);

    Voicing(std::vector<int> pitchOffsets, Source origin, int rootPitch = 0, int transposeSemitones = 0);

    /** In the order given, which need not ascend. */
    const std::vector<int>& getPitches() const { return pitches; }

    Source getSource() const { return source; }

    /** The pitch class that offset 0 stands for when the voicing's notes are derived. */
    int getRoot() const { return root; }

    /** The semitones, taken modulo 12, by which a transposed chord set moves this voicing. */
    int getTranspose() const { return transpose; }

    /** Whether getTranspose() moves the MIDI pitches: only in song, artist, community and user sets. */
    bool followsTranspose() const;

    /** Whether the voicing stays as it is when a chord is made from it in a scale, instead of being read as degrees. */
    bool hasFixedPitches() const;

private:
    std::vector<int> pitches;
    Source source;
    int root;
    int transpose;
};
} // namespace Orvanta::Core::MusicTheory
