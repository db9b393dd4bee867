/*
 * Checks how chord suggestions are drawn from stored chord sets. A set is moved into the current
 * key and contributes only if it then holds the current chord; its chords are graded by how many
 * notes lie outside the scale. From those grades come the shorter lists, which rank chords by
 * complexity. A cache must give the same answers as the direct search. The helpers write sets by
 * chord name and turn the graded results into text.
 */
#include "core/music_theory/TheoryTesting.h"
#include "suggest/LibrarySuggestions.h"

namespace Orvanta::Suggest
{
namespace
{
using namespace Core::MusicTheory;
using Core::Data::ChordSet;

Core::Data::ChordSetPtr setOf(std::initializer_list<const char*> chordNames)
{
    ChordSet set;
    set.name = "Written";

    // Voicings are stored relative to middle C, so a pitch of 60 becomes 0 and lower pitches
    // become negative.
    for (const auto* name : chordNames)
        set.voicings.push_back(
            std::make_shared<Voicing>(transposed(chordNamed(name)->getMidiPitches(), -middleC), Voicing::Source::user));

    return std::make_shared<const ChordSet>(std::move(set));
}

ChordList chordsNamed(std::initializer_list<const char*> names)
{
    ChordList chords;

    for (const auto* name : names)
        chords.push_back(chordNamed(name));

    return chords;
}

// Reuses the function that joins suggestion lists by passing it the three grades, from no notes
// outside to several.
ChordList allOf(const LibraryCandidates& candidates)
{
    return getChordSuggestions({ candidates.noneOutside, candidates.oneOutside, candidates.severalOutside });
}

/** Sorted, since the grades depend on the scale that the analysis finds for the chord. */
std::vector<std::string> namesOf(const LibraryCandidates& candidates)
{
    std::vector<std::string> names;

    for (const auto& chord : allOf(candidates))
        names.push_back(describe(chord));

    std::ranges::sort(names);
    return names;
}

using Names = std::vector<std::string>;

// Keeps the grades apart, unlike namesOf, so a chord in the wrong grade shows up. Three empty
// grades read " |  | ".
std::string describeAll(const LibraryCandidates& candidates)
{
    return describe(candidates.noneOutside) + " | " + describe(candidates.oneOutside) + " | "
           + describe(candidates.severalOutside);
}

TEST(LibrarySuggestions, ComplexityCountsExtensionsOnceAndAlterationsThrice)
{
    // A seventh counts 1, a ninth 2 and an altered note 3. The last chord has a seventh and three
    // alterations: 1 + 3 x 3 = 10.
    const struct
    {
        const char* chord;
        int complexity;
    } cases[] {
        { "C maj", 0 }, { "C min", 0 }, { "C 7", 1 }, { "C maj9", 2 }, { "C aug", 3 }, { "C 7 b9 #9 b13", 10 },
    };

    for (const auto& [chord, complexity] : cases)
        EXPECT_EQ(getChordTypeComplexity(chordNamed(chord)), complexity) << chord;
}

TEST(LibrarySuggestions, ListsTakeTheFirstWithOneNoteOutsideAndTheSimplestAndRichestOfTheRest)
{
    LibraryCandidates candidates;
    candidates.oneOutside = chordsNamed({ "D maj", "E maj", "F# min", "A maj", "B maj", "C# min", "G# min" });

    // Complexities 4, 0, 1, 7, 2, 3, 10, 4: the two of 4 keep their order.
    candidates.severalOutside =
        chordsNamed({ "D 7 b9", "E maj", "F 7", "G 7 #9 b13", "A maj9", "B aug", "C 7 b9 #9 b13", "D min7(b5)" });

    // The limits are 5 with one note outside, 5 simplest and 6 richest. The richest are read from
    // the end of the order by complexity, so the two of 4 appear there in reverse.
    const auto lists = getChordSuggestionLists(candidates, 5, 5, 6);

    EXPECT_EQ(describe(lists.oneOutside), "D maj, E maj, F# min, A maj, B maj");
    EXPECT_EQ(describe(lists.simplest), "E maj, F 7, A maj9, B aug, D 7 b9");
    EXPECT_EQ(describe(lists.richest), "C 7 b9 #9 b13, G 7 #9 b13, D min7(b5), D 7 b9, B aug, A maj9");
    // 5 + 5 + 6 = 16: chords that are both among the simplest and the richest, such as B aug, are
    // counted twice.
    EXPECT_EQ(getChordSuggestions(lists).size(), 16u);
}

TEST(LibrarySuggestions, ASetAddsNothingUnlessItHoldsTheChordOnceMovedIntoTheKey)
{
    const auto cMajor = scaleNamed("C Major scale");
    // The set is in D and moves down two semitones. It has no seventh chord, yet C maj7 finds it
    // through the plain C major triad.
    const std::vector sets { setOf({ "D maj", "E min", "A maj" }) };

    // Moved onto C, the set reads C maj, D min, G maj: it has a C major chord, but no C minor one.
    EXPECT_EQ(namesOf(getLibraryChordCandidates(sets, chordNamed("C maj7"), cMajor)),
              (Names { "C maj", "D min", "G maj" }));
    EXPECT_EQ(describeAll(getLibraryChordCandidates(sets, chordNamed("C min"), cMajor)), " |  | ");
    EXPECT_TRUE(getChordSuggestions(
                    getChordSuggestionLists(getLibraryChordCandidates(sets, chordNamed("C min"), cMajor), 5, 5, 6))
                    .empty());
    // Without a scale there is no key to move the sets into, so nothing is offered.
    EXPECT_EQ(describeAll(getLibraryChordCandidates(sets, chordNamed("C maj"), nullptr)), " |  | ");
}

TEST(LibrarySuggestions, AMajorSetLandsOnTheRelativeMajorOfAMinorKeyAndTheOtherWayRound)
{
    // The first set is in D major and A minor's relative major is C, so it moves down two
    // semitones: D, G and E min become C, F and D min. The second is in E minor and lands on A
    // minor, the relative of C major: E min, A min and C become A min, D min and F.
    const struct
    {
        std::vector<Core::Data::ChordSetPtr> sets;
        const char* scale;
        const char* chord;
        Names offered;
    } cases[] {
        { { setOf({ "D maj", "G maj", "E min" }) }, "A Minor scale", "C maj", { "C maj", "D min", "F maj" } },
        { { setOf({ "E min", "A min", "C maj" }) }, "C Major scale", "F maj", { "A min", "D min", "F maj" } },
    };

    for (const auto& [sets, scale, chord, offered] : cases)
        EXPECT_EQ(namesOf(getLibraryChordCandidates(sets, chordNamed(chord), scaleNamed(scale))), offered) << scale;
}

TEST(LibrarySuggestions, AChordIsOfferedOnceAndTheCurrentOneCountsAsInside)
{
    // Both sets hold C maj and F min, and each of these is offered once. C maj is the current
    // chord, so it leads the grade with no notes outside.
    const std::vector sets { setOf({ "C maj", "Ab maj", "F min" }), setOf({ "C maj", "F min", "Bb 7" }) };
    const auto candidates = getLibraryChordCandidates(sets, chordNamed("C maj"), scaleNamed("C Major scale"));

    EXPECT_EQ(namesOf(candidates), (Names { "A# 7", "C maj", "F min", "G# maj" }));
    EXPECT_EQ(describe(candidates.noneOutside).substr(0, 5), "C maj");
}

TEST(LibrarySuggestions, TheCacheAnswersAsTheSetsDoWithChordsOfItsOwn)
{
    const std::vector sets { setOf({ "D maj", "B min", "G maj", "A 7" }),
                             setOf({ "F maj", "Bb maj", "C 7", "Db maj" }) };
    const auto cMajor = scaleNamed("C Major scale");
    // One cache serves the four chords below, so an answer kept for one must not turn up for
    // another.
    LibraryCandidateCache cache(sets);

    for (const auto* chord : { "C maj", "C maj7", "C min", "A min" })
    {
        const auto expected = describeAll(getLibraryChordCandidates(sets, chordNamed(chord), cMajor));
        const auto first = cache.getCandidates(chordNamed(chord), cMajor);

        // Moves the returned chords away from the default octave. If the cache handed out its
        // stored chords, the second request would return them in octave 6. The names do not depend
        // on the octave, so the comparison with the direct search still holds.
        for (const auto& candidate : allOf(first))
            candidate->setOctave(6);

        EXPECT_EQ(describeAll(first), expected) << chord;

        for (const auto& candidate : allOf(cache.getCandidates(chordNamed(chord), cMajor)))
            EXPECT_EQ(candidate->getOctave(), defaultOctave) << chord;
    }
}
} // namespace
} // namespace Orvanta::Suggest
