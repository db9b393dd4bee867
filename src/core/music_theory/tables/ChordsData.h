#pragma once

#include "core/music_theory/Chord.h"

#include <array>
#include <optional>
#include <span>

namespace Orvanta::Core::MusicTheory
{
/** The catalogue of every chord type on every root, and the identification of chords from pitches.

    Every handle it gives out is to a fresh chord, which the caller may change. Immutable; any thread. */
class ChordsData final
{
public:
    /** Indexed by the root's pitch class; each list is in the order of the chord types. */
    using ChordsByRoot = std::array<std::vector<Chord>, semitonesPerOctave>;

    /** The catalogue of the process, built on first use. Never null. */
    static const ChordsData* getInstance();

    /** Builds a catalogue from the tables of notes and chord types. */
    ChordsData();

    /** A chord in root position in the default octave, or null. The root goes by any of its names, and the type may
        also be the name of an interval ("min third"). */
    ChordPtr getChord(const juce::String& rootName, const juce::String& typeName) const;

    /** The same from both names with a blank between them: "Db maj7". */
    ChordPtr getChord(const juce::String& fullName) const;

    /** One chord of each type; none for the rest note. */
    ChordList getChordsWithRoot(const NotePtr& root) const;

    const ChordsByRoot& getChordsByRoot() const { return chordsByRoot; }

    /** The chord of a slot without sound. Recognise it with Chord::isRest(). */
    ChordPtr getRestChord() const;

    /** The chords that typed text may mean, in the given octave. The first match is given even when the maximum is 0,
        and a root alone gives all its chords whatever the maximum. */
    ChordList searchChords(const juce::String& query, std::size_t maximumCount, int octave) const;

    /** The chord that sounds exactly these MIDI pitches, of which the first counts as the bass. Never null: no pitches
        give the rest, and those that no type fits are named as an interval, as a triad with extensions, or "?". */
    ChordPtr identifyChord(const std::vector<int>& pitches) const;

    /** What identifyChord hears in the pitches: the root and, where the table has it, the type; the undetermined type
        (ChordTypeData::getUndeterminedType) where identifyChord would make a name up. Both are the tables' own, so this
        allocates nothing and may run on the audio thread. */
    struct RootAndType
    {
        NotePtr root;
        ChordTypePtr type;
    };

    RootAndType identifyRootAndType(std::span<const int> pitches) const;

    /** The same with the bass given. The order of the pitches' notes decides between equally good roots. */
    ChordPtr identify(const NoteList& notes, const NotePtr& bass, const std::vector<int>& pitches) const;

    /** The chord of the catalogue that gives a voicing its root and type, or null. */
    ChordPtr findChordForVoicing(const Voicing& voicing) const;

    /** The same for a degree pattern realised in a scale. */
    ChordPtr findChordForDegreeVoicing(const Scale& scale, const Voicing& voicing) const;

private:
    /** At most one for each note. */
    class Candidates;

    void indexShapes();
    const Chord* findChordWithShape(const Note& root, PitchClassSet intervals) const;
    Candidates getCandidateChords(std::span<const NotePtr> notes) const;
    const Chord* selectChord(std::span<const NotePtr> notes, const Note& bass) const;
    ChordPtr findChordNearFirstNote(const NoteList& notes) const;
    juce::String nameUnlistedPitches(const std::vector<int>& ascendingPitches, const NoteList& notes,
                                     const Note& bass) const;
    std::optional<juce::String> nameAsExtendedTriad(const NoteList& notes, const Note& bass) const;

    ChordsByRoot chordsByRoot;

    /** For each set of intervals above a root, the position of the type that it forms. */
    std::array<std::optional<std::uint16_t>, 1 << semitonesPerOctave> typePositionsByShape;

    JUCE_DECLARE_NON_COPYABLE(ChordsData)
};
} // namespace Orvanta::Core::MusicTheory
