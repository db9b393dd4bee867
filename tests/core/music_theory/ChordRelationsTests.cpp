/*
 * Checks how chords are related to each other: reduction to a triad, neo-Riemannian neighbours,
 * transposition to a key, comparison with scales, and the rows of related chords offered for a
 * chord. Most tests run a table of chord names through one function and compare the described
 * result. Rests, null pointers and unknown operations are covered too, since these functions
 * answer them with different kinds of empty result.
 */
#include "TheoryTesting.h"
#include "core/music_theory/analysis/ChordQualities.h"
#include "core/music_theory/analysis/ChordRelations.h"

namespace Orvanta::Core::MusicTheory
{
TEST(ChordRelations, ReduceAnyChordToAMajorOrMinorTriad)
{
    const struct
    {
        const char* chord;
        const char* triad;
    } cases[] {
        { "G 7", "G maj" }, { "B dim7", "B min" }, { "C aug", "C maj" }, { "D sus4", "D maj" }, { "E 7 #9", "E maj" },
    };

    for (const auto& [chord, triad] : cases)
        EXPECT_EQ(describe(reduceToTriad(chordNamed(chord))), triad);

    // Without a major third, #9 acts as the minor third, so this reduces to D minor, whereas E 7
    // #9 above has a major third and becomes major. Octave 2 and the first inversion are kept:
    // 50,53,57 turns into 53,57,62.
    const auto sharpNine = std::make_shared<ChordType>(ChordType::Definition { .formula = { "1", "5", "#9" } });
    const auto reduced = reduceToTriad(std::make_shared<Chord>(noteNamed("D"), sharpNine, 2, 1));
    EXPECT_EQ(reduced->getMidiPitches(), (Pitches { 53, 57, 62 }));
}

TEST(ChordRelations, NeoRiemannianNeighboursComeInTheOrderPLRNS)
{
    EXPECT_EQ(describe(getNeoRiemannianNeighbours(chordNamed("C maj7"))), "C min, E min, A min, F min, C# min");
    EXPECT_EQ(describe(getNeoRiemannianNeighbours(chordNamed("A min"))), "A maj, F maj, C maj, E maj, G# maj");
    // L turns C major into E minor by moving C down a semitone to 59, while E and G stay at 64 and
    // 67.
    EXPECT_EQ(applyNeoRiemannian(chordNamed("C maj"), "L")->getMidiPitches(), (Pitches { 59, 64, 67 }));
    // An unknown operation returns the reduced triad unchanged.
    EXPECT_EQ(describe(applyNeoRiemannian(chordNamed("G 7"), "X")), "G maj");
    EXPECT_TRUE(getNeoRiemannianNeighbours(nullptr).empty());
}

TEST(ChordRelations, ARestHasNoRelatives)
{
    const auto rest = identified({});

    EXPECT_EQ(reduceToTriad(rest), nullptr);
    // A rest still yields five entries, each without a chord, while a null chord yields an empty
    // list.
    EXPECT_EQ(describe(getNeoRiemannianNeighbours(rest)), "none, none, none, none, none");
    EXPECT_EQ(getTranspositionToRoot(false, noteNamed("D"), rest), 0);
    EXPECT_TRUE(getExtendedChordCandidates(rest, chordNamed("C maj")).empty());
}

TEST(ChordRelations, TransposeAChordOntoAKeyOrItsRelative)
{
    // The shift takes the shorter way round: C minor to G is 7 up, given as -5, while the tritone
    // stays at 6. A major chord in a minor key goes to the relative major, so C needs no shift in
    // A minor. C sus4 has no third and goes to A itself, at -3.
    const struct
    {
        const char* chord;
        const char* key;
        bool isMinor;
        int semitones;
    } cases[] {
        { "C maj", "A", true, 0 },  { "A min", "C", false, 0 },  { "D maj", "G", false, 5 },
        { "C min", "G", true, -5 }, { "C maj", "F#", false, 6 }, { "C sus4", "A", true, -3 },
    };

    for (const auto& [chord, key, isMinor, semitones] : cases)
        EXPECT_EQ(getTranspositionToRoot(isMinor, noteNamed(key), chordNamed(chord)), semitones) << chord;
}

TEST(ChordRelations, CompareChordsWithScalesAndWithEachOther)
{
    // B 7 holds D# and F#, which C major lacks.
    EXPECT_EQ(countNotesOutsideScale(chordNamed("B 7"), scaleNamed("C Major scale")), 2);
    EXPECT_EQ(countNotesOutsideScale(chordNamed("F 13(sus4)"), scaleNamed("C Major scale")), 2);
    EXPECT_EQ(countNotesOutsideScale(chordNamed("B 7"), nullptr), 0);

    const ChordList chords { chordNamed("D min"), chordNamed("C maj"), chordNamed("C 7 #9") };
    EXPECT_EQ(findSameRootAndQuality(chords, chordNamed("C sus2")) - chords.begin(), 1);
    // C 7 #9 counts as minor in this comparison, although reduceToTriad makes such a chord major.
    EXPECT_EQ(findSameRootAndQuality(chords, chordNamed("C min")) - chords.begin(), 2);
    EXPECT_EQ(findSameRootAndQuality(chords, chordNamed("D maj")), chords.end());
}

TEST(ChordQualities, EachCategoryOffersFullRows)
{
    using enum ChordCategory;

    const struct
    {
        const char* chord;
        std::optional<ChordCategory> category;
    } cases[] {
        { "E maj add 9", major },    { "E aug", majorExtended },   { "E 7(#5)", dominant },    { "E min add 9", minor },
        { "E min6", minorExtended }, { "E min7(b5)", diminished }, { "E 7(sus2)", suspended }, { "E 5", std::nullopt },
    };

    for (const auto& [chord, category] : cases)
    {
        EXPECT_EQ(getChordCategory(chordNamed(chord)), category) << chord;

        for (const auto& row : getExtendedChordRows(chordNamed(chord), nullptr))
            EXPECT_EQ(row.size(), 6u) << chord;

        // A spare has to name a chord type that can be built, because it may be put into a row. E
        // 5 has no category, so the major rows stand in for it.
        for (const auto& row : getQualityRows(category.value_or(major)))
            EXPECT_NE(makeChordFromQuality(row.spare, noteNamed("E"), 2), nullptr) << chord;
    }
}

TEST(ChordQualities, TheChordLeadsAndASpareTakesItsPlaceInTheRow)
{
    const auto chord = chordNamed("C sus4");
    const auto candidates = getExtendedChordCandidates(nullptr, chord);

    ASSERT_EQ(describe(candidates, 7), "C sus4, C maj7, C sus2, C maj, C min, C 7(sus4), C sus2 sus4");
    // The leading chord is a new object that keeps the octave of the one passed in, while the
    // chord after it is placed in octave 2.
    EXPECT_NE(candidates.front(), chord);
    EXPECT_EQ(candidates.front()->getOctave(), 3);
    EXPECT_EQ(candidates[1]->getOctave(), 2);
    EXPECT_EQ(candidates.back()->getMidiPitches(), (Pitches { 48, 50, 55, 58, 62 }));
}
} // namespace Orvanta::Core::MusicTheory
