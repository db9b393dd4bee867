#pragma once

#include "core/music_theory/Handles.h"

namespace Orvanta::Core::MusicTheory
{
/** How well one scale fits the notes and chords of an analysis. A plain value. */
struct AnalyseResult
{
    /** What was analysed; the results of one run share it. */
    struct RecordedData
    {
        NoteList notes;
        ChordList chords;
    };

    AnalyseResult(ScalePtr candidate, NoteList notesInScale, std::shared_ptr<const RecordedData> analysed);

    /** The order of the ranking, among results of the same run. */
    bool isBetterThan(const AnalyseResult& other) const;

    ScalePtr scale;

    /** The analysed notes that the scale contains. */
    NoteList matchedNotes;

    /** The analysed chords of two pitches or more that the scale contains. */
    ChordList chordsInScale;

    std::shared_ptr<const RecordedData> recordedData;

    /** How many notes, and how many roots of chordsInScale, are the scale's first note and its fifth note. */
    int tonicNoteCount = 0;
    int fifthNoteCount = 0;
    int tonicChordCount = 0;
    int fifthChordCount = 0;

    /** How many analysed chords have two pitches or more. */
    int consideredChordCount = 0;

    bool firstChordOnTonic = false;
};
} // namespace Orvanta::Core::MusicTheory
