/*
 * Scores one scale against the recorded notes and chords, and ranks two such scores. The
 * constructor gathers the chords that fit and counts how often the tonic and the fifth note occur.
 * isBetterThan() then compares those figures as tuples, so it relies on both results coming from
 * the same recorded data.
 */
#include "core/music_theory/analysis/AnalyseResult.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"

#include <algorithm>
#include <tuple>

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** Counted along the scale's notes, so in a major pentatonic it is the sixth degree. */
constexpr std::size_t positionOfFifthNote = 4;

constexpr std::size_t fewestPitchesInChord = 2;

/** What speaks for a scale, the weightiest first. */
auto getMerits(const AnalyseResult& result)
{
    // Tuples compare from the left, and a later figure counts only when all earlier ones are
    // equal: five matched notes beat four, however many chords the other scale holds.
    return std::tuple(result.matchedNotes.size(), result.chordsInScale.size(),
                      result.scale->getScaleType()->getPriority(), result.firstChordOnTonic, result.tonicChordCount,
                      result.tonicNoteCount, result.fifthChordCount, result.fifthNoteCount);
}

/** A single note says nothing but that it may be the root. */
auto getMeritsForSingleNote(const AnalyseResult& result, const NotePtr& note)
{
    return std::tuple(result.scale->getRoot() == note, result.scale->getScaleType()->getPriority());
}
} // namespace

AnalyseResult::AnalyseResult(ScalePtr candidate, NoteList notesInScale, std::shared_ptr<const RecordedData> analysed)
    : scale(std::move(candidate)), matchedNotes(std::move(notesInScale)), recordedData(std::move(analysed))
{
    // The parameters have been moved from by now, so the body reads the members instead.
    const auto& tonic = scale->getRoot();
    const auto fifth =
        scale->getNotes().size() > positionOfFifthNote ? scale->getNotes()[positionOfFifthNote] : nullptr;

    for (const auto& chord : recordedData->chords)
    {
        // Skipped before the count, so null chords and single pitches do not show up as considered
        // but unmatched.
        if (chord == nullptr || chord->getMidiPitches().size() < fewestPitchesInChord)
            continue;

        ++consideredChordCount;

        if (scale->containsChord(chord))
            chordsInScale.push_back(chord);
    }

    // A note that was recorded several times counts each time. The chord counts below cover just
    // the chords that fit the scale.
    tonicNoteCount = static_cast<int>(std::ranges::count(recordedData->notes, tonic));
    fifthNoteCount = static_cast<int>(std::ranges::count(recordedData->notes, fifth));
    tonicChordCount = static_cast<int>(std::ranges::count(chordsInScale, tonic, &Chord::getRoot));
    fifthChordCount = static_cast<int>(std::ranges::count(chordsInScale, fifth, &Chord::getRoot));

    // The emptiness test must come first: a chord in the scale proves that both lists have a
    // front. Since chordsInScale keeps the recorded order, the fronts are equal only if the very
    // first recorded chord fits.
    firstChordOnTonic = !chordsInScale.empty() && chordsInScale.front() == recordedData->chords.front()
                        && chordsInScale.front()->getRoot() == tonic;
}

bool AnalyseResult::isBetterThan(const AnalyseResult& other) const
{
    const auto& notes = recordedData->notes;
    const auto order = notes.size() == 1 ? getMeritsForSingleNote(*this, notes.front())
                                               <=> getMeritsForSingleNote(other, notes.front())
                                         : getMerits(*this) <=> getMerits(other);

    // Equal merits fall back to the root's name in ascending order. With equal names as well,
    // neither result is better, which keeps the order strict enough for sorting.
    return std::is_eq(order) ? scale->getRoot()->getName() < other.scale->getRoot()->getName() : std::is_gt(order);
}
} // namespace Orvanta::Core::MusicTheory
