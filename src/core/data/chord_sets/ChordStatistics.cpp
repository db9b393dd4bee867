/*
 * Learns from a catalogue's chord sets how often one chord leads to another, and looks up likely
 * followers of a given chord. Building runs one way: sets become counts of transitions without a
 * key, once by semitones and once by scale degrees, and each count is then entered under every
 * root in a ranked dictionary. A query names its chord by the same key scheme, reads off the
 * endings stored behind that key and turns them back into chords on the scale asked about. Until
 * build has run both dictionaries are empty, so queries find nothing.
 */
#include "core/data/chord_sets/ChordStatistics.h"

#include "core/data/chord_sets/ChordSetCatalogue.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/NotesData.h"

#include <algorithm>
#include <optional>
#include <span>

namespace Orvanta::Suggest
{
using namespace Core::MusicTheory;
using Core::Data::ChordSet;
using Core::Data::ChordSetCatalogue;

namespace
{
constexpr size_t fewestChordsToLearnFrom = 4;
constexpr auto typeSeparator = "_";
constexpr auto chordSeparator = "-";

/** How keys name the roots, from the scale's own root upwards. */
using RootNames = std::span<const char* const>;
constexpr std::array intervalRootNames { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" };

struct Transition
{
    std::string fromType;
    std::string toType;

    /** From the first root up to the second, in semitones or in degrees. */
    int step = 0;

    auto operator<=>(const Transition&) const = default;
};

using TransitionCounts = std::map<Transition, int>;

struct Transitions
{
    TransitionCounts byInterval;
    TransitionCounts byDegree;
};

int getIntervalOfRoot(const Chord& chord, const Scale& scale)
{
    return scale.getRoot()->getIntervalTo(*chord.getRoot());
}

/** Counted from 0. Nothing when the root lies outside the scale. */
std::optional<int> getDegreeOfRoot(const Chord& chord, const Scale& scale)
{
    const auto& numerals = TheoryNames::romanNumerals;
    const auto numeral = scale.getRomanNumeral(chord.getRoot()->getPitch());
    const auto found = std::find(numerals.begin(), numerals.end(), numeral);
    // The position in the table is the degree, so the same table turns it back into a numeral when
    // keys are made.
    return found != numerals.end() ? std::optional(static_cast<int>(found - numerals.begin())) : std::nullopt;
}

std::string getTypeName(const Chord& chord)
{
    return chord.getType()->getName().toStdString();
}

void countTransition(TransitionCounts& counts, const Chord& from, const Chord& to, int step)
{
    const Transition transition { .fromType = getTypeName(from), .toType = getTypeName(to), .step = step };

    // A chord that merely repeats is not a transition; a new type on the same root is, with step
    // 0.
    if (step != 0 || transition.fromType != transition.toType)
        ++counts[transition];
}

void collectSetTransitions(const ChordSet& set, Transitions& transitions)
{
    if (set.voicings.size() < fewestChordsToLearnFrom)
        return;

    const auto chords = set.getChords(defaultOctave);
    const auto scale = Core::Data::findChordSetScale(chords);

    // Without a scale the set is dropped altogether, from the semitone counts too.
    if (scale == nullptr)
        return;

    // The step to a set's last chord is not counted.
    for (size_t i = 0; i + 2 < chords.size(); ++i)
    {
        const auto& from = *chords[i];
        const auto& to = *chords[i + 1];
        countTransition(transitions.byInterval, from, to, from.getRoot()->getIntervalTo(*to.getRoot()));

        const auto fromDegree = getDegreeOfRoot(from, *scale);
        const auto toDegree = getDegreeOfRoot(to, *scale);

        // One root outside the scale keeps the pair out of the degree counts only. The modulo
        // makes falling steps rise: with seven degrees, from 4 to 0 is -4, stored as 3.
        if (fromDegree && toDegree)
            countTransition(transitions.byDegree, from, to, floorModulo(*toDegree - *fromDegree, numDegrees));
    }
}

Transitions collectTransitions(const ChordSetCatalogue& catalogue)
{
    Transitions transitions;

    for (const auto* groups : { &catalogue.getSongSets(), &catalogue.getArtistSets() })
        for (const auto& set : groups->getAllSets())
            collectSetTransitions(*set, transitions);

    return transitions;
}

// The root wraps round the table, so among the semitones 7 + 5 = 12 is named "0". It must not be
// negative, as the cast to an unsigned type comes before the modulo.
std::string getChordKey(RootNames rootNames, int root, const std::string& typeName)
{
    return rootNames[static_cast<size_t>(root) % rootNames.size()] + (typeSeparator + typeName);
}

/** Enters each transition on every root, so that a query has nothing to transpose. */
TransitionDictionary buildDictionary(const TransitionCounts& transitions, RootNames rootNames)
{
    TransitionDictionary::Counts counts;

    for (const auto& [transition, count] : transitions)
    {
        for (int root = 0; root < std::ssize(rootNames); ++root)
        {
            const auto from = getChordKey(rootNames, root, transition.fromType);
            const auto to = getChordKey(rootNames, root + transition.step, transition.toType);
            // A step of 5 semitones from type 7 to maj is entered as "0_7-5_maj", "7_7-0_maj" and
            // so on, each with the full count.
            counts[from + chordSeparator + to] = count;
        }
    }

    return TransitionDictionary(counts);
}

/** The chords that follow a chord key, without those whose root or type cannot be resolved. */
ChordList findTransitions(const TransitionDictionary& dictionary, const std::string& chordKey,
                          const std::function<NotePtr(const juce::String& rootName)>& findRoot)
{
    ChordList followers;

    // The separator closes the type name, so a query for maj does not also find the followers of
    // maj7. What comes back is the second chord alone, such as "0_maj", by falling count, and the
    // list keeps that order.
    for (const auto& key : dictionary.complete(chordKey + chordSeparator))
    {
        const auto root = findRoot(key.upToFirstOccurrenceOf(typeSeparator, false, false));
        const auto type =
            ChordTypeData::getInstance()->getChordType(key.fromFirstOccurrenceOf(typeSeparator, false, false));

        if (root != nullptr && type != nullptr)
            followers.push_back(std::make_shared<Chord>(root, type));
    }

    return followers;
}

ChordList takeFirst(ChordList chords, int maxCount)
{
    // Clamped before the cast: a maxCount of -1 would otherwise become a huge size and let the
    // whole list through.
    chords.resize(std::min(chords.size(), static_cast<size_t>(std::max(maxCount, 0))));
    return chords;
}

bool canHaveCandidates(const ChordPtr& chord, const ScalePtr& scale)
{
    return chord != nullptr && scale != nullptr && !chord->isRest();
}
} // namespace

void ChordStatistics::build(const ChordSetCatalogue& catalogue)
{
    const auto transitions = collectTransitions(catalogue);
    intervalDictionary = buildDictionary(transitions.byInterval, intervalRootNames);
    degreeDictionary = buildDictionary(transitions.byDegree, TheoryNames::romanNumerals);
}

ChordList ChordStatistics::getCandidateChords(const ChordPtr& chord, const ScalePtr& scale, int maxCount) const
{
    const auto degree = canHaveCandidates(chord, scale) ? getDegreeOfRoot(*chord, *scale) : std::nullopt;

    if (!degree)
        return {};

    const auto findRoot = [&](const juce::String& numeral) { return scale->getNoteForRomanNumeral(numeral); };
    const auto key = getChordKey(TheoryNames::romanNumerals, *degree, getTypeName(*chord));
    auto candidates = findTransitions(degreeDictionary, key, findRoot);

    // A type learnt on one degree may need notes the scale lacks on another. Filtering comes
    // before the cut, so that maxCount counts only chords that remain.
    std::erase_if(candidates, [&](const ChordPtr& candidate) { return !scale->containsChord(candidate); });
    return takeFirst(std::move(candidates), maxCount);
}

ChordList ChordStatistics::getCandidateChords(const ChordPtr& chord, const ScalePtr& scale, int maxCount,
                                              Mode mode) const
{
    if (!canHaveCandidates(chord, scale))
        return {};

    // Adds the key's semitones to the pitch of the scale's root, so "7" gives the note seven
    // semitones above it.
    const auto findRoot = [&](const juce::String& interval)
    { return NotesData::getInstance()->getNoteOfPitch(scale->getRoot()->getPitch() + interval.getIntValue()); };

    const auto key = getChordKey(intervalRootNames, getIntervalOfRoot(*chord, *scale), getTypeName(*chord));
    auto candidates = findTransitions(intervalDictionary, key, findRoot);

    if (mode == Mode::outsideScale)
        std::erase_if(candidates, [&](const ChordPtr& candidate) { return scale->containsChord(candidate); });

    return takeFirst(std::move(candidates), maxCount);
}
} // namespace Orvanta::Suggest
