#pragma once

#include "core/data/chord_sets/ChordSet.h"

#include <map>

namespace Orvanta::Suggest
{
using Core::Data::ChordSetPtrs;
using Core::MusicTheory::ChordList;
using Core::MusicTheory::ChordPtr;
using Core::MusicTheory::ScalePtr;

/** The other chords of the library sets that hold the current chord once they are moved into the key, graded by how
    many of their notes lie outside the scale that the current chord implies. A name occurs once over all three. */
struct LibraryCandidates
{
    ChordList noneOutside;
    ChordList oneOutside;
    ChordList severalOutside;
};

/** What the suggestions take of the library candidates. Where there are fewer chords with several notes outside
    than both counts together, the last two lists share some. */
struct LibrarySuggestionLists
{
    ChordList oneOutside;

    /** Those with the simplest chord types first. */
    ChordList simplest;

    /** Those with the richest chord types first. */
    ChordList richest;
};

/** 0 for the notes of a triad, 3 for an altered tone, 1 for any other, summed over the type's formula. A chord without
    a type counts as 0. */
int getChordTypeComplexity(const Core::MusicTheory::ChordPtr& chord);

/** Each set is moved so that its first chord lands on the root of the key, or on its relative key where one is major
    and the other minor; a set that then holds no chord on the current chord's root and of its quality adds nothing.
    New chords at octave 3; empty lists without a chord or a scale. */
LibraryCandidates getLibraryChordCandidates(const ChordSetPtrs& sets, const ChordPtr& chord, const ScalePtr& scale);

/** Up to `oneOutsideCount` chords with one note outside, and of those with more the `simplestCount` simplest and the
    `richestCount` richest. Chords of equal complexity keep their order. */
LibrarySuggestionLists getChordSuggestionLists(LibraryCandidates candidates, int oneOutsideCount, int simplestCount,
                                               int richestCount);

/** The three lists joined. */
ChordList getChordSuggestions(LibrarySuggestionLists lists);

/** Remembers the candidates of each key and current chord, which depend only on the key's root and mode and on the
    chord's root and quality. Hands out new chords on every call, which the caller may change.

    The sets are read when first needed. Not thread-safe: one thread at a time. */
class LibraryCandidateCache final
{
public:
    explicit LibraryCandidateCache(ChordSetPtrs setsToUse) : sets(std::move(setsToUse)) {}

    const ChordSetPtrs& getSets() const { return sets; }

    LibraryCandidates getCandidates(const ChordPtr& chord, const ScalePtr& scale);

private:
    struct Key
    {
        bool minorKey = false;
        int keyRoot = 0;
        int chordRoot = 0;
        bool majorChord = false;

        auto operator<=>(const Key&) const = default;
    };

    const ChordSetPtrs sets;
    std::map<Key, LibraryCandidates> candidatesByKey;
};
} // namespace Orvanta::Suggest
