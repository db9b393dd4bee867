/*
 * Finds chords in the library's chord sets that go with the current chord. Each set is moved into
 * the key, and one that then holds the current chord is graded, chord by chord, by the notes
 * outside the scale implied by the match. From these grades the suggestion lists take the chords
 * with one note outside, and the simplest and richest of those with more. The cache runs the
 * search once for each combination of key and chord, and hands out copies so that its own chords
 * stay as they were found.
 */
#include "suggest/LibrarySuggestions.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ChordRelations.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"

#include <set>

namespace Orvanta::Suggest
{
using namespace Core::MusicTheory;

namespace
{
constexpr std::array triadDegrees { "1", "b3", "3", "5" };
constexpr std::array alteredDegrees { "b5", "#5", "b9", "#9", "b11", "#11", "b13", "#13" };
constexpr int alteredDegreeWeight = 3;

// Takes the place of the root's pitch in the cache key when a chord has no root.
constexpr int noRoot = -1;

// Copies the chords themselves, not just the pointers; sharing them would let a caller's change of
// voicing reach the cache. No entry may be null.
ChordList copyChords(const ChordList& chords)
{
    ChordList copies;
    copies.reserve(chords.size());

    for (const auto& chord : chords)
        copies.push_back(std::make_shared<Chord>(*chord));

    return copies;
}

LibraryCandidates copyCandidates(const LibraryCandidates& candidates)
{
    return { copyChords(candidates.noneOutside), copyChords(candidates.oneOutside),
             copyChords(candidates.severalOutside) };
}

ChordList& listFor(LibraryCandidates& candidates, int notesOutside)
{
    if (notesOutside == 0)
        return candidates.noneOutside;

    return notesOutside == 1 ? candidates.oneOutside : candidates.severalOutside;
}

ChordList transposeToKey(const ChordList& chords, const Scale& scale)
{
    // The first chord sets the distance for the whole set, so the intervals between the chords are
    // kept. The list must not be empty, which the caller checks.
    const auto semitones = getTranspositionToRoot(scale.isMinor(), scale.getRoot(), chords.front());
    ChordList moved;
    moved.reserve(chords.size());

    for (const auto& chord : chords)
        moved.push_back(chord->createTransposed(semitones));

    return moved;
}

/** The scale that the chord alone suggests most. */
ScalePtr findReferenceScale(ScaleAnalyser& analyser, const ChordPtr& chord)
{
    // One analyser serves all the sets in turn, so the chord of the set before has to be cleared
    // out first.
    analyser.clear();
    analyser.setChords({ chord });
    analyser.analyse();

    const auto results = analyser.getResults();
    return results != nullptr && !results->empty() ? results->front().scale : nullptr;
}

ChordList takeFirst(const ChordList& chords, int count)
{
    // A negative count becomes 0 before the cast; cast as it is, it would turn into a huge
    // unsigned number and take the whole list.
    const auto size = std::min(chords.size(), static_cast<std::size_t>(std::max(count, 0)));
    return { chords.begin(), chords.begin() + static_cast<std::ptrdiff_t>(size) };
}

ChordList takeLastReversed(const ChordList& chords, int count)
{
    const auto size = std::min(chords.size(), static_cast<std::size_t>(std::max(count, 0)));
    // The input is sorted from simple to rich, so reading it from the back puts the richest first.
    return { chords.rbegin(), chords.rbegin() + static_cast<std::ptrdiff_t>(size) };
}
} // namespace

int getChordTypeComplexity(const ChordPtr& chord)
{
    if (chord == nullptr || chord->getType() == nullptr)
        return 0;

    auto complexity = 0;

    for (const auto& degree : chord->getType()->getFormula())
    {
        const auto is = [&degree](const char* other) { return degree == other; };

        // A formula of 1 3 5 b7 #9 gives 0 for the three triad notes, 1 for b7 and 3 for #9, so 4
        // in all. A b5 is not among the triad degrees and counts 3.
        if (std::ranges::any_of(alteredDegrees, is))
            complexity += alteredDegreeWeight;
        else if (std::ranges::none_of(triadDegrees, is))
            ++complexity;
    }

    return complexity;
}

LibraryCandidates getLibraryChordCandidates(const ChordSetPtrs& sets, const ChordPtr& chord, const ScalePtr& scale)
{
    LibraryCandidates candidates;

    if (chord == nullptr || chord->isRest() || scale == nullptr)
        return candidates;

    // Shared by all the sets, so a name found in an earlier set keeps its place and grade, and
    // later chords of that name are dropped.
    std::set<juce::String> names;
    ScaleAnalyser analyser;

    for (const auto& set : sets)
    {
        const auto written = set != nullptr ? set->getChords(defaultOctave) : ChordList {};

        if (written.empty())
            continue;

        const auto moved = transposeToKey(written, *scale);
        const auto match = findSameRootAndQuality(moved, chord);

        if (match == moved.end())
            continue;

        // The match, not the chord passed in, decides the scale by which this set's chords are
        // spelled and graded.
        const auto reference = findReferenceScale(analyser, *match);

        for (const auto& candidate : moved)
            if (names.insert(candidate->getName(reference)).second)
                listFor(candidates, countNotesOutsideScale(candidate, reference)).push_back(candidate);
    }

    return candidates;
}

LibrarySuggestionLists getChordSuggestionLists(LibraryCandidates candidates, int oneOutsideCount, int simplestCount,
                                               int richestCount)
{
    auto& several = candidates.severalOutside;
    // The candidates were passed by value, so the sort leaves the caller's lists in their order.
    // With complexities 1, 2 and 4 and both counts at 2, the simplest are 1 and 2 and the richest
    // 4 and 2.
    std::ranges::stable_sort(several, {}, [](const ChordPtr& candidate) { return getChordTypeComplexity(candidate); });

    return { takeFirst(candidates.oneOutside, oneOutsideCount), takeFirst(several, simplestCount),
             takeLastReversed(several, richestCount) };
}

ChordList getChordSuggestions(LibrarySuggestionLists lists)
{
    // The order is one outside, simplest, richest. Duplicates stay in, so a chord that is in both
    // of the last two lists occurs twice.
    auto joined = std::move(lists.oneOutside);
    joined.insert(joined.end(), lists.simplest.begin(), lists.simplest.end());
    joined.insert(joined.end(), lists.richest.begin(), lists.richest.end());
    return joined;
}

LibraryCandidates LibraryCandidateCache::getCandidates(const ChordPtr& chord, const ScalePtr& scale)
{
    if (chord == nullptr || chord->isRest() || scale == nullptr)
        return {};

    // Chords with the same root and quality share an entry even if their types differ, because the
    // search looks at nothing else of the chord.
    const Key key { .minorKey = scale->isMinor(),
                    .keyRoot = scale->getRoot()->getPitch(),
                    .chordRoot = chord->getRoot() != nullptr ? chord->getRoot()->getPitch() : noRoot,
                    .majorChord = isMajorQuality(chord) };

    auto found = candidatesByKey.find(key);

    if (found == candidatesByKey.end())
        found = candidatesByKey.emplace(key, getLibraryChordCandidates(sets, chord, scale)).first;

    // The entry itself stays in the map; the caller gets copies.
    return copyCandidates(found->second);
}
} // namespace Orvanta::Suggest
