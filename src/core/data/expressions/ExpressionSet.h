#pragma once

#include "core/music_theory/ScaleId.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Orvanta::Core::Data
{

/** The folders of the library, apart from the passages. Projects store these numbers. */
enum class ExpressionType
{
    performances,
    phrases,
    rhythms,
    bass,
    melody,
    sequences,
    strummedSequences,
    none
};

/** One note of a pattern. Its times are in the pattern's own ticks. */
struct ExpressionEvent
{
    int noteId = 0;
    int noteIndex = 0; ///< Where noteNumber stands in MetaData::allNotesNumber.
    int noteNumber = 0;
    int velocity = 0;
    int position = 0;
    int position_offset = 0;
    int duration = 0;
    int duration_offset = 0;

    bool operator==(const ExpressionEvent&) const = default;
};

using ExpressionEvents = std::vector<ExpressionEvent>;

struct MetaData
{
    int ticksPerBeat = 0;
    int numerator = 4;
    int denominator = 4;
    std::vector<int> allNotesNumber {}; ///< The pattern's distinct notes, ascending.
    int lastPosition = 0;               ///< The pattern's end.

    bool operator==(const MetaData&) const = default;
};

struct ExpressionsData
{
    MetaData metaData {};
    ExpressionEvents events {};

    bool operator==(const ExpressionsData&) const = default;
};

struct ExpressionSet;
using ExpressionSetPtr = std::shared_ptr<const ExpressionSet>;
using ExpressionSetList = std::vector<ExpressionSetPtr>;

/** A pattern of notes that a motion lays over chords. The library hands it out as const, so any thread may read it. */
struct ExpressionSet
{
    /** The type that the folder names, in any letter case. */
    ExpressionType getType() const;

    /** A copy whose notes are doubled in higher octaves until there are that many, or the keyboard ends. Its events
        are sorted by position, then by note. */
    ExpressionSet withNoteCount(int noteCount) const;

    /** The notes and events of withNoteCount, written into `data` with `sortRoom` to sort in. Allocates nothing when
        both have the room that they take for that many notes. */
    void writeWithNoteCount(int noteCount, ExpressionsData& data, ExpressionEvents& sortRoom) const;

    /** A copy with other notes, which belongs to no list. */
    ExpressionSet withExpressionsData(ExpressionsData data) const;

    juce::Uuid uuid = juce::Uuid::null();
    juce::String name {};

    // The levels under which it is filed. Most sets have no third.
    juce::String folder {};
    juce::String subfolder {};
    juce::String optionalFolder {};

    // Comma-separated.
    juce::String mood {};
    juce::String genre {};

    ExpressionsData expressionsData {};

    /** Octaves by which the motions shift it. */
    int octaveDiff = 0;

    /** Its position in the main list or among the passages, and among the sets of its type. */
    int index = 0;
    int indexInType = 0;

    /** The version to play in a minor scale, if it has one. */
    ExpressionSetPtr relativeMinorSet {};

    /** The key it is written in. */
    MusicTheory::ScaleId scale {};
};

} // namespace Orvanta::Core::Data
