/*
 * Finds chords that may follow a given one. computeDiscoverChords settles on a scale and a chord,
 * collects candidates from the chord statistics, the library or both, as the filter says, and then
 * gives them pitches that suit the given chord. Candidates travel as shared pointers, and the
 * voicing steps change the chords behind them in place. The statistics lookups retry with simpler
 * chords when they find nothing, and the library lookup works from an index that is built once and
 * kept.
 */
#include "suggest/Model.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ChordRelations.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/transforms/voicing/VoicingAlgorithms.h"
#include "state/generators/ChordTransfer.h"
#include "state/generators/MinimalMovement.h"

#include <set>

// The Discover list: chords that may follow the current one.

namespace Orvanta::Suggest
{
using namespace Core::MusicTheory;
using Mode = ChordStatistics::Mode;

namespace
{
constexpr auto fallbackScaleName = "C Major scale";
constexpr auto fallbackChordName = "C maj";

// More than any one share below, so that a list cut in the first pass still has chords left for
// the later passes.
constexpr int mostStatisticsCandidates = 20;
constexpr int mostDiscoverChords = 16;

/** How many of each kind "All" takes at first, before it fills up with what was left over. */
constexpr int diatonicShare = 5;
constexpr int borrowedShare = 5;
constexpr int libraryShare = 6;

/** The library's chords with one note outside, the simplest and the richest with more. */
constexpr int libraryOneOutside = 5;
constexpr int librarySimplest = 5;
constexpr int libraryRichest = 6;

/** Joins lists while it leaves out the names that it has taken already, spelled in the scale. */
class UniqueByName
{
public:
    explicit UniqueByName(ScalePtr scaleToSpellIn) : scale(std::move(scaleToSpellIn)) {}

    /** Raises the limit by the step, then takes candidates until the result reaches it. */
    void append(const ChordList& candidates, int step)
    {
        // The limit counts the whole result, not this list, so room that one list leaves goes to
        // the next. If the first list gives 3 of its 5, a second step of 5 raises the limit to 10
        // and up to 7 may follow. A step of 0 just fills up to the present limit.
        limit += static_cast<std::size_t>(step);

        for (const auto& candidate : candidates)
        {
            // Checked before the name is noted: a chord refused for lack of room leaves no trace
            // in the names, and a later pass can still take it.
            if (result.size() >= limit)
                return;

            if (names.insert(candidate->getName(scale)).second)
                result.push_back(candidate);
        }
    }

    // Empties the result but leaves the names and the limit, so it has to be the last call.
    ChordList take() { return std::move(result); }

private:
    const ScalePtr scale;
    ChordList result;
    std::set<juce::String> names;
    std::size_t limit = 0;
};

// Takes one from each list in turn, so that a cut after the first few still leaves some of each
// kind. Sizes 2, 1 and 3 give the order one outside, simplest, richest, one outside, richest,
// richest.
ChordList interleave(const LibrarySuggestionLists& lists)
{
    const auto size = std::max({ lists.oneOutside.size(), lists.simplest.size(), lists.richest.size() });
    ChordList result;

    for (std::size_t index = 0; index < size; ++index)
        for (const auto* list : { &lists.oneOutside, &lists.simplest, &lists.richest })
            if (index < list->size())
                result.push_back((*list)[index]);

    return result;
}

/** The scale that the chord alone suggests most, or else C major. */
ScalePtr findEffectiveScale(const ChordPtr& chord)
{
    // No chord and a rest both lead to the fallback scale, as does an analysis without results.
    if (chord != nullptr && !chord->isRest())
    {
        ScaleAnalyser analyser;
        analyser.setChords({ chord });
        analyser.analyse();

        if (const auto results = analyser.getResults(); results != nullptr && !results->empty())
            return results->front().scale;
    }

    return ScalesData::getInstance()->getScale(fallbackScaleName);
}

// The first chord that the scale lists on its own root, or else the fallback chord, whatever the
// scale is.
ChordPtr findEffectiveChord(const Scale& scale)
{
    const auto onRoot = scale.getChordsForRoot(scale.getRoot());
    return !onRoot.empty() ? onRoot.front() : ChordsData::getInstance()->getChord(fallbackChordName);
}

std::vector<int> toInts(const std::vector<std::uint8_t>& pitches)
{
    return { pitches.begin(), pitches.end() };
}
} // namespace

ChordList Model::computeDiscoverChords(const ScalePtr& givenScale, const ChordPtr& givenChord)
{
    // The scale may come from the chord, and the chord below from the scale, so the order matters.
    // With neither given, the result is C major and the first chord on its root. A given rest is
    // not replaced: it ends in an empty list.
    const auto effectiveScale = givenScale != nullptr ? givenScale : findEffectiveScale(givenChord);

    if (effectiveScale == nullptr)
        return {};

    const auto chord = givenChord != nullptr ? givenChord : findEffectiveChord(*effectiveScale);

    if (chord == nullptr || chord->isRest())
        return {};

    const auto candidates = collectCandidates(chord, effectiveScale);
    // Has to come before the minimal movement, which starts from the pitches that the candidates
    // have by then.
    voiceLike(chord, candidates);

    if (minimizeMovement)
        for (const auto& candidate : candidates)
            if (!candidate->getMidiPitches().empty())
                revoiceWithMinimalMovement(chord, candidate);

    return candidates;
}

ChordList Model::collectCandidates(const ChordPtr& chord, const ScalePtr& scaleToUse)
{
    switch (discoverFilter.load())
    {
        case DiscoverFilter::all:
            return collectAllCandidates(chord, scaleToUse);
        case DiscoverFilter::diatonic:
            return collectDiatonicCandidates(chord, scaleToUse);
        case DiscoverFilter::borrowed:
            return collectBorrowedCandidates(chord, scaleToUse);
        case DiscoverFilter::adventurous:
            return getChordSuggestions(getLibrarySuggestionLists(chord, scaleToUse));
    }

    // Reached only with a value that none of the cases names.
    return {};
}

ChordList Model::collectAllCandidates(const ChordPtr& chord, const ScalePtr& scaleToUse)
{
    return mergeAllCandidates(collectDiatonicCandidates(chord, scaleToUse),
                              collectBorrowedCandidates(chord, scaleToUse),
                              getLibrarySuggestionLists(chord, scaleToUse), scaleToUse);
}

ChordList Model::mergeAllCandidates(const ChordList& diatonic, const ChordList& borrowed,
                                    const LibrarySuggestionLists& library, const ScalePtr& spellingScale)
{
    // Distinct names assumed, 20 diatonic, 7 borrowed and 3 library chords give 5 + 5 + 3 = 13 at
    // first. The second borrowed pass then adds its other 2, and the second diatonic pass adds 1
    // to reach 16. Names already taken are skipped, so going through a list again repeats nothing.
    UniqueByName merge(spellingScale);
    merge.append(diatonic, diatonicShare);
    merge.append(borrowed, borrowedShare);
    merge.append(interleave(library), libraryShare);

    // Fill up to the whole with what the first passes cut.
    merge.append(borrowed, 0);
    merge.append(diatonic, 0);

    // The limit ends at the sum of the shares, so this sum is the greatest length of the list.
    static_assert(diatonicShare + borrowedShare + libraryShare == mostDiscoverChords);
    return merge.take();
}

ChordList Model::collectDiatonicCandidates(const ChordPtr& chord, const ScalePtr& scaleToUse) const
{
    // The root is dereferenced in the last attempt below, so a chord without one stops here.
    if (chord == nullptr || chord->getRoot() == nullptr)
        return {};

    const auto& statistics = services.chordSets.getChordStatistics();
    auto candidates = statistics.getCandidateChords(chord, scaleToUse, mostStatisticsCandidates);

    if (candidates.empty())
        candidates = statistics.getCandidateChords(State::Utils::getTriad(chord), scaleToUse, mostStatisticsCandidates);

    // Last attempt, for a chord whose neighbours are unknown even as a triad: the triad on the
    // scale note closest to its root stands in for it.
    if (candidates.empty())
        if (const auto triad = getNearestDegreeTriad(chord->getRoot(), chord->getOctave(), scaleToUse))
            candidates = statistics.getCandidateChords(triad, scaleToUse, mostStatisticsCandidates);

    return candidates;
}

ChordList Model::collectBorrowedCandidates(const ChordPtr& chord, const ScalePtr& scaleToUse) const
{
    const auto& statistics = services.chordSets.getChordStatistics();
    auto candidates = statistics.getCandidateChords(chord, scaleToUse, mostStatisticsCandidates, Mode::outsideScale);

    // There is no third attempt here as there is for the diatonic chords. The list may stay empty,
    // and the merge then gives its room to the others.
    if (candidates.empty())
        candidates = statistics.getCandidateChords(State::Utils::getTriad(chord), scaleToUse, mostStatisticsCandidates,
                                                   Mode::outsideScale);

    return candidates;
}

LibrarySuggestionLists Model::getLibrarySuggestionLists(const ChordPtr& chord, const ScalePtr& scaleToUse)
{
    // Built from the explore sets at the first request and reused as long as it holds a value,
    // which is why this method is not const.
    if (!libraryCandidates)
        libraryCandidates.emplace(services.chordSets.getCatalogue().getExploreSets());

    return getChordSuggestionLists(libraryCandidates->getCandidates(chord, scaleToUse), libraryOneOutside,
                                   librarySimplest, libraryRichest);
}

ChordPtr Model::getNearestDegreeTriad(const NotePtr& root, int octave, const ScalePtr& scaleToUse)
{
    constexpr int furthest = semitonesPerOctave;
    // Starts above any distance that can occur, as the shorter way round the octave is at most 6
    // semitones, so the first note present is always accepted.
    auto nearestDistance = furthest;
    NotePtr nearest;

    for (const auto& note : scaleToUse->getNotes())
    {
        if (note == nullptr)
            continue;

        const auto interval = root->getIntervalTo(*note);

        // Measures the shorter way round: an interval of 10 semitones up counts as 2 down. The
        // strict comparison lets the earlier note of the scale win a tie.
        if (const auto distance = std::min(interval, semitonesPerOctave - interval); distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = note;
        }
    }

    constexpr int triadNotes = 3;
    return nearest != nullptr ? scaleToUse->getDiatonicChord(nearest, triadNotes, octave) : nullptr;
}

ChordList Model::getRandomChordSetChords() const
{
    const auto& sets = services.chordSets.getCatalogue().getExploreSets();

    // nextInt needs an upper bound above zero; it then returns an index from 0 to one less than
    // the size.
    if (sets.empty())
        return {};

    const auto& set =
        sets[static_cast<std::size_t>(juce::Random::getSystemRandom().nextInt(static_cast<int>(sets.size())))];
    auto chords = set->getChords(defaultOctave);

    if (scale != nullptr && !chords.empty())
    {
        // One shift, worked out from the first chord, goes for the whole set, so the steps between
        // its chords stay as they were.
        const auto semitones = getTranspositionToRoot(scale->isMinor(), scale->getRoot(), chords.front());

        for (auto& chord : chords)
            chord = chord->createTransposed(semitones);
    }

    return chords;
}

/** Lays each candidate into the registers that the model's pitch classes sound in. */
void Model::voiceLike(const ChordPtr& model, const ChordList& candidates)
{
    // Extracted from the model once and shared by all the candidates.
    const Core::Sequencer::Voicing::Data voicing(model);

    for (const auto& candidate : candidates)
        State::Utils::applyPitchesToChord(candidate,
                                          toInts(Core::Sequencer::Voicing::voiceExtracted(*candidate, voicing)));
}

void Model::revoiceWithMinimalMovement(const ChordPtr& current, const ChordPtr& candidate)
{
    auto pitches = State::Utils::getMinimalMovementPitches(current->getMidiPitches(), candidate->getMidiPitches());
    // std::unique drops only neighbours that are equal, so the sort has to come first. Voices that
    // meet on one pitch become one: 60, 64, 60 turns into 60, 60, 64 and then 60, 64.
    std::ranges::stable_sort(pitches);
    pitches.erase(std::unique(pitches.begin(), pitches.end()), pitches.end());
    State::Utils::applyPitchesToChord(candidate, pitches);
}
} // namespace Orvanta::Suggest
