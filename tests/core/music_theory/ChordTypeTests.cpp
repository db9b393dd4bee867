/*
 * Checks the table of chord types and the degree names it is built on: lookup by name, by exact
 * intervals and by uuid, the counts of missing tones and tension, and the parsing of typed chord
 * names. Most tests use the shared table, while one loads a small table from JSON text to see how
 * bad and repeated entries are treated. Types made up from pitches are checked separately, as they
 * do not come from a table.
 */
#include "TheoryTesting.h"
#include "core/music_theory/TheoryNames.h"

#include <set>

namespace Orvanta::Core::MusicTheory
{
namespace
{
ChordTypePtr typeNamed(const char* name)
{
    return ChordTypeData::getInstance()->getChordType(name);
}
} // namespace

TEST(ChordTypes, AllLoadWithTheirOwnUuidsAndVariants)
{
    std::set<juce::Uuid> uuids;
    std::set<Pitches> variants;

    for (const auto& type : ChordTypeData::getInstance()->getChordTypes())
    {
        uuids.insert(type->getUuid());
        variants.insert(type->getVariants().begin(), type->getVariants().end());
    }

    EXPECT_EQ(uuids.size(), 253u);
    // The set merges equal interval lists, so the total counts distinct variants across the types.
    EXPECT_EQ(variants.size(), 1089u);
    EXPECT_EQ(typeNamed("maj7")->getIndex(), 7);
    EXPECT_EQ(typeNamed("min maj7 b9")->getSuperscript(), "m M7 b9");
    // Lookup by name is case-sensitive, unlike the parsing of typed chord names, which accepts "C
    // major 7".
    EXPECT_EQ(typeNamed("Maj7"), nullptr);
}

TEST(ChordTypes, AreFoundByExactIntervals)
{
    // Extensions match in their own octave or folded down: 2, 5 and 9 stand for the 9th, 11th and
    // 13th of a "13". The order matters too, as 0,7,4 finds nothing.
    const struct
    {
        Pitches intervals;
        const char* name;
    } cases[] {
        { { 0, 4, 7 }, "maj" },
        { { 0, 3, 6, 9 }, "dim7" },
        { { 0, 4, 11 }, "maj7" },
        { { 0, 4, 7, 10, 21 }, "7 13" },
        { { 0, 2, 4, 5, 7, 9, 10 }, "13" },
        { { 0, 4, 7, 10, 17 }, "7 11" },
        { { 0, 3, 5, 7, 10 }, "min11" },
        { { 0, 7, 4 }, "none" },
        { {}, "none" },
    };

    for (const auto& [intervals, name] : cases)
        EXPECT_EQ(describe(ChordTypeData::getInstance()->getChordTypeByIntervals(intervals)), name);
}

TEST(ChordTypes, CountMissingTonesAndTension)
{
    // An altered fifth counts as missing, so min7(b5) lacks one tone, and sus2(b5) lacks two
    // because it has no third either.
    const struct
    {
        const char* name;
        int missing;
        int tension;
    } cases[] {
        { "maj", 0, 0 },      { "maj7", 0, 1 },   { "7 b9", 0, 4 },
        { "min7(b5)", 1, 4 }, { "7(no3)", 1, 1 }, { "sus2(b5)", 2, 4 },
    };

    for (const auto& [name, missing, tension] : cases)
    {
        EXPECT_EQ(typeNamed(name)->countMissingTones(), missing) << name;
        EXPECT_EQ(typeNamed(name)->getTensionScore(), tension) << name;
    }
}

TEST(ChordTypes, AdHocOnesReadTheirFormulaOffThePitches)
{
    // Tones are read relative to the root's pitch class: with root 7, the pitches 62,65,67,71 are
    // 5, b7, 1 and 3. Octave doublings collapse into one tone. The place of b9 is not fixed, as it
    // comes last on C and second on B.
    const struct
    {
        Pitches pitches;
        int root;
        const char* formula;
        bool isMinor;
    } cases[] {
        { { 60, 63 }, 0, "1 b3", true },
        { { 60, 61, 64, 67 }, 0, "1 3 5 b9", false },
        { { 62, 65, 67, 71 }, 7, "1 3 5 b7", false },
        { { 59, 60, 63, 66 }, 11, "1 b9 3 5", false },
        { { 60, 72 }, 0, "1", false },
    };

    for (const auto& [pitches, root, formula, isMinor] : cases)
    {
        const ChordType type("?", pitches, root);
        EXPECT_EQ(type.getFormula().joinIntoString(" "), formula);
        EXPECT_EQ(type.isMinor(), isMinor) << formula;
        // A made-up type has a null uuid and no variants, which sets it apart from the types in
        // the table.
        EXPECT_TRUE(type.getUuid().isNull() && type.getVariants().empty() && type.isUndetermined());
    }
}

TEST(ChordTypes, ASkippedEntryKeepsItsPositionAndTheFirstOfANameWins)
{
    // The first entry has no uuid and is skipped, but it still uses up index 0, so the first
    // "twice" has index 1.
    auto json = streamOf(R"({
        "a": { "name": "lost", "formula": ["1"] },
        "b": { "name": "twice", "formula": ["1", "5"], "uuid": "01" },
        "c": { "name": "twice", "formula": ["1", "b10"], "uuid": "02" } })");
    const ChordTypeData table(json);

    EXPECT_EQ(describe(table.getChordTypes()), "twice, twice");
    EXPECT_EQ(table.getChordType("twice")->getIndex(), 1);
    // The degree b10 is not known and counts as 0 semitones, which gives the last entry the
    // intervals 0,0.
    EXPECT_EQ(table.getChordTypeByIntervals({ 0, 0 }), table.getChordTypes().back());
}

TEST(ChordTypes, IntervalsAreReadFromChordSetXml)
{
    const auto read = [](const char* xml) { return ChordTypeData::readIntervalsXml(*juce::parseXML(xml)); };

    EXPECT_EQ(read(R"(<intervals note2="7" note0="-12" note1="4"/>)"), (Pitches { -12, 4, 7 }));
    // The number of attributes sets the length and the names are then read from note0 upwards.
    // With two attributes, the absent note1 becomes 0 and note5 is not reached. The tag's case
    // does not matter, but another tag gives an empty list.
    EXPECT_EQ(read(R"(<INTERVALS note0="3" note5="7"/>)"), (Pitches { 3, 0 }));
    EXPECT_EQ(read(R"(<CHORD note0="3"/>)"), Pitches {});
}

TEST(TheoryNames, EveryDegreeIsTheMajorScaleAlteredByItsAccidentals)
{
    constexpr std::array majorScale { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21 };

    for (const auto& [name, semitones] : TheoryNames::degrees)
    {
        const std::string_view text(name);
        // Degrees count from 1 and the array from 0. For b9 this picks 14, and one flat makes it
        // 13. The at call throws if a degree lies outside the 13 listed, so a new one needs a
        // longer array.
        const auto plain = majorScale.at(static_cast<std::size_t>(TheoryNames::numberOfDegree(name) - 1));
        EXPECT_EQ(semitones, plain + std::ranges::count(text, '#') - std::ranges::count(text, 'b')) << name;
    }

    for (const auto& [name, semitones] : TheoryNames::preferredDegrees)
        EXPECT_EQ(ChordTypeData::degreeToSemitones(name), semitones) << name;
}

TEST(ChordNameParsing, SplitsTheRootFromTheTypesAndPutsExactMatchesFirst)
{
    // Only the first three types are compared, so the tail of the ranking is free to change. A
    // bare root gives no types and a bare type gives no root. "Dim7" is not read as D followed by
    // a type, and text that cannot be split leaves both parts empty.
    const struct
    {
        const char* text;
        const char* root;
        const char* firstTypes;
    } cases[] {
        { "Eb min7", "Eb", "min7, min7(b5), min7 b9" },
        { "Cm7", "C", "min7, maj7, maj7(sus2)" },
        { " C major 7 ", "C", "maj7, maj7(sus2), maj7(sus4)" },
        { "Bbdimin7", "Bb", "dim7, dim7 b9, dim7 add 11" },
        { "F#m7(b5)", "F#", "min7(b5), maj7(b5), maj7(b5) b9" },
        { "sus4", "", "sus4, sus4 b9 #11" },
        { "C", "C", "" },
        { "Dim7", "", "" },
        { "B(b9)", "", "" },
        { "  ", "", "" },
    };

    for (const auto& [text, root, firstTypes] : cases)
    {
        const auto parsed = ChordTypeData::getInstance()->parseChordName(text);
        EXPECT_EQ(parsed.root, root) << text;
        EXPECT_EQ(describe(parsed.types, 3), firstTypes) << text;
    }
}
} // namespace Orvanta::Core::MusicTheory
