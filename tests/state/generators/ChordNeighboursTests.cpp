/*
 * Checks four ways of deriving chords from a given one: related types on the same root, chords a
 * third away, revoicing with little movement, and transfer to another scale. Inputs are built from
 * raw pitches or from names, and results are compared as type names, as described text or as MIDI
 * pitches. Rests and missing scales are tried next to ordinary input.
 */
#include "state/generators/ChordNeighbours.h"

#include "core/music_theory/TheoryTesting.h"
#include "state/generators/ChordTransfer.h"
#include "state/generators/MinimalMovement.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

TEST(RelatedChords, AreTheOtherCommonTypesOfAboutTheSameSize)
{
    const auto typesOf = [](const ChordList& chords)
    {
        std::set<std::string> types;

        for (const auto& chord : chords)
            types.insert(chord->getType()->getName().toStdString());

        return types;
    };
    using Types = std::set<std::string>;

    // The input is C major with E in the bass. Its own type is left out of the result, and the
    // chords start on 48, whatever the octave and inversion of the input.
    const auto related = getRelatedChords(identified({ 64, 67, 72, 76 }));
    EXPECT_EQ(typesOf(related), (Types { "min", "sus2", "sus4", "maj7", "min7", "6", "7", "maj9", "min9" }));
    EXPECT_TRUE(std::ranges::is_sorted(related, {}, [](const auto& chord) { return chord->getNotes().size(); }));

    for (const auto& chord : related)
        EXPECT_EQ(chord->getMidiPitches().front(), 48) << describe(chord);

    // A single note has no type to leave out, so "maj" is offered too. Eight notes, or none, have
    // no relatives.
    EXPECT_EQ(typesOf(getRelatedChords(identified({ 60 }))), (Types { "maj", "min", "sus2", "sus4" }));
    EXPECT_TRUE(getRelatedChords(identified({ 60, 61, 62, 63, 64, 65, 66, 67 })).empty());
    EXPECT_TRUE(getRelatedChords(identified({})).empty());
}

TEST(MediantChords, LieAThirdEitherSideOfTheRootAndNeverBelowIt)
{
    EXPECT_EQ(describe(getMediantChords(chordNamed("C min7"), 2)),
              "G# min, G# maj, A min, A maj, D# min, D# maj, E min, E maj");

    // E in octave 2 is 52. The thirds below it, 48 and 49, would lie under the root and are raised
    // to 60 and 61, while those above stay at 55 and 56.
    Pitches basses;

    for (const auto& chord : getMediantChords(chordNamed("E maj"), 2))
        basses.push_back(chord->getMidiPitches().front());

    EXPECT_EQ(basses, (Pitches { 60, 60, 61, 61, 55, 55, 56, 56 }));
    EXPECT_TRUE(getMediantChords(identified({}), 2).empty());
}

TEST(MinimalMovement, KeepsCommonTonesAndMovesTheOthersTheShortestWay)
{
    // Each previous pitch goes to the nearest pitch of a target pitch class. In the first case 60
    // and 64 stay and 67 rises to 69, the A of the target, not down to the written 57. Tritones
    // follow the pitch class numbers: 60 goes up to 66 (0 to 6), but 67 goes down to 61 (7 to 1).
    const struct
    {
        Pitches previous, next, expected;
    } cases[] {
        { { 60, 64, 67 }, { 57, 60, 64 }, { 60, 64, 69 } },
        { { 60, 64, 67 }, { 64, 67, 71 }, { 59, 64, 67 } },
        { { 59 }, { 48 }, { 60 } },
        { { 48, 60 }, { 62 }, { 50, 62 } },
        { { 60, 64, 67, 71 }, { 60, 64, 67 }, { 60, 64, 67 } }, // the seventh has nowhere to go
        { { 60 }, { 70, 62 }, { 62 } },                         // a tie goes to the lower pitch class
        { { 60 }, { 54 }, { 66 } },
        { { 67 }, { 73 }, { 61 } },
        { { 60 }, {}, {} },
    };

    for (const auto& [previous, next, expected] : cases)
        EXPECT_EQ(getMinimalMovementPitches(previous, next), expected);
}

TEST(MinimalMovement, RevoicesTheTargetWhateverItsOctaveAndInversion)
{
    const auto target = chordNamed("A min");
    target->setOctave(5);
    target->setInversion(2);

    // The target is changed in place: 48 and 52 are common tones and 55 rises to 57, so the octave
    // and inversion set above leave no trace.
    applyMinimalMovement(identified({ 48, 52, 55 }), target);

    EXPECT_EQ(target->getMidiPitches(), (Pitches { 48, 52, 57 }));
    EXPECT_EQ(describe(target), "A min");
}

TEST(ChordTransfer, CarriesChordsByDegreeAndKeepsEveryPosition)
{
    // The null entry and the rest must keep their slots. C maj, the first degree, becomes A min,
    // and G 7, the fifth, becomes E min7.
    const ChordList chords { chordNamed("C maj"), nullptr, identified({}), chordNamed("G 7") };
    const auto converted = convertChordsToScale(chords, scaleNamed("C Major scale"), scaleNamed("A Minor scale"));

    ASSERT_EQ(converted.size(), 4u);
    EXPECT_EQ(converted[0]->getMidiPitches(), (Pitches { 57, 60, 64 }));
    EXPECT_EQ(converted[1], nullptr);
    EXPECT_TRUE(converted[2]->isRest());
    EXPECT_EQ(describe(converted[3]), "E min7");
    EXPECT_TRUE(convertChordsToScale(chords, nullptr, scaleNamed("A Minor scale")).empty());
}
} // namespace Orvanta::State::Utils
