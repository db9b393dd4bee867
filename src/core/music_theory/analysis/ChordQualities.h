#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The other qualities, extensions and alterations that are offered on a chord's root. Any thread. */
namespace Orvanta::Core::MusicTheory
{
enum class ChordCategory
{
    major,
    minor,
    majorExtended,
    minorExtended,
    dominant,
    diminished,
    suspended
};

/** A chord type by its name or, where there is no name, whatever some intervals above the root are identified as. */
struct QualityEntry
{
    QualityEntry() = default;
    QualityEntry(const char* name) : typeName(name) {}
    QualityEntry(std::initializer_list<int> semitones) : intervals(semitones) {}

    juce::String typeName;
    std::vector<int> intervals;
};

struct QualityRow
{
    std::vector<QualityEntry> entries;

    /** Takes the place of an entry that turns out to be the given chord itself. */
    QualityEntry spare;
};

/** The rows run from the closest relatives to the most remote. */
inline constexpr std::size_t numQualityRows = 3;
using QualityRows = std::array<QualityRow, numQualityRows>;

/** Nothing for a chord with neither a third nor a suspension. */
std::optional<ChordCategory> getChordCategory(const ChordPtr& chord);

const QualityRows& getQualityRows(ChordCategory category);

/** Null for an unknown type name. */
ChordPtr makeChordFromQuality(const QualityEntry& entry, const NotePtr& root, int octave);

/** The related chords of each row, the first led by a copy of the chord itself. The fallback stands in for a null
    chord; a rest gives empty rows. */
std::array<ChordList, numQualityRows> getExtendedChordRows(const ChordPtr& chord, const ChordPtr& fallback);

/** The same rows, joined. */
ChordList getExtendedChordCandidates(const ChordPtr& chord, const ChordPtr& fallback);
} // namespace Orvanta::Core::MusicTheory
