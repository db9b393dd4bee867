/*
 * Checks chords that add colour to a scale: substitutes for its triads, inverted and open
 * voicings, chords on one degree, and stored voicing sets moved into a key. Each generator takes a
 * scale and an octave, where octave 2 starts at MIDI pitch 48. Names are compared through
 * describe, and exact pitches where the bass or the spacing matters.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/TheoryTesting.h"
#include "state/generators/SubstitutionChords.h"
#include "state/generators/VoicingChords.h"
#include "support/TemporaryHome.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;
using Inversion = ColourSettings::InversionSubcategory;
using VoicingOption = ColourSettings::VoicingSubcategory;

TEST(SubstitutionChords, StandInForTheTriads)
{
    const auto cMajor = scaleNamed("C Major scale");

    // Each triad swaps major for minor on the same root. B dim has no such counterpart, so its
    // place is kept as "none".
    EXPECT_EQ(describe(getParallelChords(cMajor, 2)), "C min, D maj, E maj, F min, G min, A maj, none");
    EXPECT_EQ(describe(getSubdominantChords(cMajor, 2), 2), "F maj, G maj");

    const auto dominant = getDominantChords(cMajor, 2);
    EXPECT_EQ(describe(dominant), "G maj, A min, B dim, C maj, D min, E min, F maj");
    // The row starts on G and keeps climbing: after B at 59 comes C at 60, not the 48 at which the
    // octave starts.
    EXPECT_EQ(dominant.at(2)->getMidiPitches().front(), 59);
    EXPECT_EQ(dominant.at(3)->getMidiPitches().front(), 60);

    const auto negative = getNegativeHarmonyChords(cMajor, 2);
    EXPECT_EQ(describe(negative, 6), "C min, A# maj, G# maj, G min, F min, D# maj");
    // The chord in the place of D min is A# maj with D in the bass, at 50.
    EXPECT_EQ(negative.at(1)->getMidiPitches(), (Pitches { 50, 53, 58 }));
    EXPECT_EQ(describe(getNegativeHarmonyChords(scaleNamed("F# Major scale"), 2), 2), "F# min, E maj");
}

TEST(VoicingChords, InvertAndDropTheTriads)
{
    // All five start from the tonic triad 48, 52, 55. Drop 2 lowers the second note from the top
    // by an octave, 52 to 40, and drop 2 and 3 lowers 48 to 36 as well. With triadsInverted the
    // tonic itself stays in root position.
    const std::pair<Inversion, Pitches> cases[] {
        { Inversion::first, { 52, 55, 60 } },          { Inversion::second, { 55, 60, 64 } },
        { Inversion::drop2, { 40, 48, 55 } },          { Inversion::drop2And3, { 36, 40, 55 } },
        { Inversion::triadsInverted, { 48, 52, 55 } },
    };

    for (const auto& [option, tonic] : cases)
        EXPECT_EQ(getInvertedTriads(scaleNamed("C Major scale"), option, 2).at(0)->getMidiPitches(), tonic);
}

TEST(VoicingChords, OnADegreeAreTheCallersOwn)
{
    const auto cMajor = scaleNamed("C Major scale");
    // Degrees count from zero, so 4 is G. Both lists are fetched before either is checked: if they
    // shared chords, the call for octave 5 would move the low ones from 43 up to 91.
    const auto low = getChordsOnDegree(cMajor, 4, 1);
    const auto high = getChordsOnDegree(cMajor, 4, 5);

    ASSERT_GT(low.size(), 3u);

    for (const auto& chord : low)
    {
        EXPECT_EQ(chord->getMidiPitches().front(), 43) << describe(chord);
        EXPECT_TRUE(cMajor->containsChord(chord)) << describe(chord);
    }

    EXPECT_EQ(high.front()->getMidiPitches().front(), 91);
    // A chord looked up by name still has the default octave, so the calls above did not move the
    // library's own chord.
    EXPECT_EQ(chordNamed("G maj")->getOctave(), defaultOctave);
    EXPECT_TRUE(getChordsOnDegree(cMajor, 7, 2).empty());
    EXPECT_TRUE(getChordsOnDegree(cMajor, -1, 2).empty());
}

TEST(VoicingChords, OpenVoicingsSpreadTheTriadsAndFollowTheOctave)
{
    const auto dMajor = scaleNamed("D Major scale");
    std::set<Pitches> tonics;

    for (const auto option : { VoicingOption::open1, VoicingOption::open2, VoicingOption::open3 })
    {
        const auto chords = getOpenVoicingChords(dMajor, option, 2);
        const auto& tonic = chords.at(0)->getMidiPitches();

        EXPECT_EQ(describe(chords, 6), "D maj, E min, F# min, G maj, A maj, B min");
        // Open means that the tonic chord spans more than an octave. The set then proves that the
        // three options give three different voicings.
        EXPECT_GT(tonic.back() - tonic.front(), 12);
        EXPECT_EQ(getOpenVoicingChords(dMajor, option, 3).at(0)->getMidiPitches(), transposed(tonic, 12));
        tonics.insert(tonic);
    }

    EXPECT_EQ(tonics.size(), 3u);
    EXPECT_TRUE(getOpenVoicingChords(dMajor, VoicingOption::octavesAndThirds, 2).empty());
}

TEST(VoicingChords, AVoicingsSetIsCarriedIntoTheScale)
{
    const Core::Data::ChordSets library(Testing::testHome().getChildFile("sets"),
                                        Testing::testHome().getChildFile("detections"));
    // The row for octave 2 matches the stored chords asked for with 3, so the two octave numbers
    // differ by one. Moving the set to A adds 9 semitones; without a scale it stays as stored, and
    // an index past the end gives no chords.
    const auto stored = library.getVoicingsChordSet(0);
    const auto inA = getVoicingsChordSetRow(library, scaleNamed("A Major scale"), 0, 2);

    EXPECT_EQ(inA.name, stored->getName());
    EXPECT_EQ(inA.chords.at(0)->getMidiPitches(), transposed(stored->getChords(3).at(0)->getMidiPitches(), 9));
    EXPECT_EQ(getVoicingsChordSetRow(library, nullptr, 0, 3).chords.at(0)->getMidiPitches(),
              stored->getChords(4).at(0)->getMidiPitches());
    EXPECT_TRUE(getVoicingsChordSetRow(library, nullptr, 99, 2).chords.empty());
}
} // namespace Orvanta::State::Utils
