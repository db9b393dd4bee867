/*
 * Suggests chords to try in place of a given one, on the same root. The chord's degrees give its
 * category, the category selects rows of chord qualities from a table, and each entry is turned
 * into a chord. getExtendedChordRows() runs these steps and puts a copy of the chord itself in
 * front; getExtendedChordCandidates() joins its rows into a single list.
 */
#include "core/music_theory/analysis/ChordQualities.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"

#include <algorithm>
#include <map>

namespace Orvanta::Core::MusicTheory
{
namespace
{
// Used for every suggestion, whatever the octave of the base chord.
constexpr int candidateOctave = 2;

bool hasAnyDegree(const ChordType& type, std::initializer_list<const char*> degrees)
{
    return std::ranges::any_of(degrees, [&](const char* degree) { return type.hasDegree(degree); });
}

// An entry that comes out with the base chord's name would only repeat it, so the row's spare
// takes its place. For a plain "min" base, a "min" entry is swapped in this way. The spare is not
// compared in turn, and an entry or a spare that yields no chord is dropped, which leaves the row
// shorter.
ChordList makeRow(const QualityRow& row, const Chord& base)
{
    const auto baseName = base.getName();
    ChordList chords;

    for (const auto& entry : row.entries)
    {
        auto chord = makeChordFromQuality(entry, base.getRoot(), candidateOctave);

        if (chord != nullptr && chord->getName() == baseName)
            chord = makeChordFromQuality(row.spare, base.getRoot(), candidateOctave);

        if (chord != nullptr)
            chords.push_back(std::move(chord));
    }

    return chords;
}
} // namespace

// The order of the tests matters. The major third is looked for first, so a type with both "3" and
// "b3" counts as major or dominant, and the suspended test is reached only without either third.
// Empty without a chord or a type, and also for a type such as 1 5 that has no third, second or
// fourth.
std::optional<ChordCategory> getChordCategory(const ChordPtr& chord)
{
    if (chord == nullptr || chord->getType() == nullptr)
        return std::nullopt;

    const auto& type = *chord->getType();

    if (type.hasDegree("3"))
    {
        // Goes ahead of the extensions, so 1 3 5 b7 9 13 is dominant although it has a 13.
        if (type.hasDegree("b7"))
            return ChordCategory::dominant;

        return hasAnyDegree(type, { "7", "6", "13", "#5" }) ? ChordCategory::majorExtended : ChordCategory::major;
    }

    if (type.hasDegree("b3"))
    {
        // Tested before the sevenths: 1 b3 b5 b7 is diminished, not an extended minor. With a "5"
        // present as well, the "b5" is taken as an added colour and the chord stays minor.
        if (type.hasDegree("b5") && !type.hasDegree("5"))
            return ChordCategory::diminished;

        return hasAnyDegree(type, { "b7", "7", "6", "13" }) ? ChordCategory::minorExtended : ChordCategory::minor;
    }

    if (hasAnyDegree(type, { "2", "9", "4", "11" }))
        return ChordCategory::suspended;

    return std::nullopt;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. An entry is either the name of a chord type or a list of semitones from the root,
// where a negative number lies below it. Entries keep this order in the suggestions.
const QualityRows& getQualityRows(ChordCategory category)
{
    // clang-format off
    static const std::map<ChordCategory, QualityRows> rowsByCategory {
        { ChordCategory::major, { {
            { .entries = { "min", "sus2", "sus4", "maj7", "7" }, .spare = "maj add 9" },
            { .entries = { "6", "6 9", "aug", "dim", "9", "maj add 11" }, .spare = "maj7 #11" },
            { .entries = { "maj7(#5)", "13", "maj9 #11", "6 9 #11", { 0, 2, 6, 9 }, "maj7(sus2)" }, .spare = "maj13" },
        } } },
        { ChordCategory::minor, { {
            { .entries = { "maj", "sus2", "sus4", "min7", "min9" }, .spare = "min maj7" },
            { .entries = { "min6", "dim", "min7(b5)", "min add 9", "min6 9", "min13" }, .spare = "min7 b9" },
            { .entries = { "min maj9", { 0, 3, 8, 10 }, "min11(b5)", "min7 b9 b13", { 0, 3, 5, 9, 12 }, "min13(b5)" },
              .spare = "min maj11" },
        } } },
        { ChordCategory::majorExtended, { {
            { .entries = { "maj9", "6 9", "maj", "min7", "7" }, .spare = "6" },
            { .entries = { "maj7 #11", "maj7(#5)", "maj7(sus4)", "maj add 9", "9", "maj add 11" },
              .spare = "maj9 #11" },
            { .entries = { "maj7(b5)", "maj13(#11)", "maj9(#5)", "6 9 #11", { 0, 2, 6, 9 }, "maj7(sus2)" },
              .spare = { 0, 5, 9, 12 } },
        } } },
        { ChordCategory::minorExtended, { {
            { .entries = { "min9", "min11", "min", "min7(b5)", "min6" }, .spare = "maj7" },
            { .entries = { "min maj7", "min maj9", "min7 b9", "min6 9", "min add 9", "min maj11" },
              .spare = "min7(b5) b9" },
            { .entries = { "min13(b5)", { 0, 3, 8, 10 }, "min11(b5)", "min7 b9 b13", { 0, 3, 5, 9, 12 }, { 0, 2, 5, 9 } },
              .spare = "min maj13" },
        } } },
        { ChordCategory::dominant, { {
            { .entries = { "9", "13", "7(sus4)", "min7", "7 b9" }, .spare = "7 #9" },
            { .entries = { "7(#5)", "7(b5)", "9(sus4)", "11", "7 b13", "9 #11" }, .spare = "13(sus4)" },
            { .entries = { "7(b5) b9 #9 b13", "13(b9)", "13(#11)", "7 #9 b13", "7 b9 b13", "7 #9 #11" },
              .spare = "7(sus4) b9" },
        } } },
        { ChordCategory::diminished, { {
            { .entries = { "dim7", "min7(b5)", "min", "min7", "7" }, .spare = "aug" },
            { .entries = { "dim maj7", "min9(b5)", "min6", "7 b9", "min6 9", "dim7 add 11" }, .spare = "dim9" },
            { .entries = { "dim7 b9", "min11(b5)", { -1, 0, 3, 6, 9 }, { 0, 6, 10, 13 }, { -5, 0, 3, 6, 10 }, { 0, 3, 6, 9 } },
              .spare = "dim9" },
        } } },
        { ChordCategory::suspended, { {
            { .entries = { "sus4", "sus2", "maj", "min", "7(sus4)" }, .spare = "maj7" },
            { .entries = { "sus2 sus4", "9(sus4)", "maj add 9", "6", "min7", "11" }, .spare = "7(sus2)" },
            { .entries = { "7(sus4) b9", "13(sus4)", "9(sus4) b13", "7(sus4) #11", "7(b5) b9 #9 b13", { 0, 2, 7, 10, 14 } },
              .spare = "13(sus2)" },
        } } },
    };
    // clang-format on

    static const QualityRows noRows;
    // The map is const, so a category is looked up with find(); one without an entry gets empty
    // rows.
    const auto found = rowsByCategory.find(category);
    return found != rowsByCategory.end() ? found->second : noRows;
}

// An entry without a name is built from its semitones: { 0, 2, 6, 9 } on a root of pitch class 2
// becomes 2, 4, 8 and 11 above the octave's C. Only those pitches are handed over, so the root is
// left to the identification. A named entry keeps the given root, and gives null when its type is
// unknown.
ChordPtr makeChordFromQuality(const QualityEntry& entry, const NotePtr& root, int octave)
{
    if (entry.typeName.isEmpty())
        return ChordsData::getInstance()->identifyChord(
            transposed(entry.intervals, midiPitchOfC(octave) + root->getPitch()));

    const auto type = ChordTypeData::getInstance()->getChordType(entry.typeName);
    return type != nullptr ? std::make_shared<Chord>(root, type, octave) : nullptr;
}

std::array<ChordList, numQualityRows> getExtendedChordRows(const ChordPtr& chord, const ChordPtr& fallback)
{
    // The fallback stands in for a null chord only. A rest is not replaced by it and gives empty
    // rows.
    const auto& base = chord != nullptr ? chord : fallback;

    if (base == nullptr || base->isRest())
        return {};

    std::array<ChordList, numQualityRows> lists;
    // A chord that fits no category is offered the suggestions for a major chord.
    const auto& rows = getQualityRows(getChordCategory(base).value_or(ChordCategory::major));
    std::ranges::transform(rows, lists.begin(), [&](const QualityRow& row) { return makeRow(row, *base); });

    // Has to follow the transform, which assigns whole lists and would wipe out the copy.
    lists.front().insert(lists.front().begin(), std::make_shared<Chord>(*base));
    return lists;
}

// The base chord comes first, followed by the rows in order; empty when there is no chord to start
// from.
ChordList getExtendedChordCandidates(const ChordPtr& chord, const ChordPtr& fallback)
{
    ChordList candidates;

    for (const auto& row : getExtendedChordRows(chord, fallback))
        candidates.insert(candidates.end(), row.begin(), row.end());

    return candidates;
}
} // namespace Orvanta::Core::MusicTheory
