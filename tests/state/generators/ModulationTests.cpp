/*
 * Checks the progressions that lead from one key to another, along with secondary chords and modal
 * interchange. The number of triads shared by the two scales steers the pathway: a few shared ones
 * are played in different orders before a cadence, while distant and relative keys use fixed
 * progressions. The helpers reduce rows to text or to bass notes, so that harmony and register can
 * be checked apart.
 */
#include "state/generators/Modulation.h"

#include "core/music_theory/TheoryTesting.h"
#include "state/generators/ModalInterchange.h"
#include "state/generators/SecondaryChords.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
using Texts = std::vector<std::string>;

Texts describePathways(const char* source, const char* destination)
{
    Texts rows;

    for (const auto& row : getModulationPathway(scaleNamed(source), scaleNamed(destination), 3))
        rows.push_back(describe(row));

    return rows;
}

// Takes the lowest pitch of each chord, so the list may hold neither null nor a chord without
// pitches.
Pitches bassesOf(const ChordList& chords)
{
    Pitches basses;

    for (const auto& chord : chords)
        basses.push_back(chord->getMidiPitches().front());

    return basses;
}
} // namespace

TEST(ModulationPathway, GoesThroughTheCommonChordsInEveryOrder)
{
    const auto toF = describePathways("C Major scale", "F Major scale");

    // C and F major share four triads, C maj, D min, F maj and A min, which can be ordered in 4 x
    // 3 x 2 = 24 ways. The set shows that no order comes twice. A# maj, the fourth degree of F,
    // closes each row.
    ASSERT_EQ(toF.size(), 24u);
    EXPECT_EQ(std::set(toF.begin(), toF.end()).size(), 24u);
    EXPECT_EQ(toF.front(), "A min, F maj, D min, C maj, A# maj");

    for (const auto& row : toF)
        EXPECT_TRUE(row.ends_with("A# maj")) << row;

    // The dominant of D is no pivot, so it is the cadence.
    EXPECT_EQ(describePathways("C Major scale", "D Major scale"),
              (Texts { "G maj, E min, A maj", "E min, G maj, A maj" }));
}

TEST(ModulationPathway, HasFixedProgressionsForDistantAndRelativeKeys)
{
    // Each pair shares either no triad, as C and F# major do, or all seven, as A minor and C major
    // do. The rows also depend on whether each side is major or minor, and the Dorian pairs get
    // none.
    const struct
    {
        const char* source;
        const char* destination;
        Texts rows;
    } cases[] {
        { "C Major scale", "F# Major scale", { "D maj, B maj, G# min, C# 7" } },
        { "C Major scale", "A Major scale", { "E min, A maj, D maj, E 7", "E min, A maj, B maj, E 7" } },
        { "C Major scale", "C Minor scale", { "A min, G# maj, A# maj, G min", "G# maj, D# maj, F min, G min7" } },
        { "A Minor scale", "C# Minor scale", { "D maj, E maj, A maj, B maj" } },
        { "A Minor scale", "B Major scale", { "D min, E min, E maj, F# maj" } },
        { "A Minor scale", "C Major scale", { "F maj, E min, F maj, G maj", "A min, C maj, D min, G maj" } },
        { "C Major scale", "D Dorian mode", {} },
        { "C Dorian mode", "F# Dorian mode", {} },
    };

    for (const auto& [source, destination, rows] : cases)
        EXPECT_EQ(describePathways(source, destination), rows) << source << " to " << destination;

    EXPECT_EQ(describePathways("C Major scale", "A Minor scale").size(), 6u);
    EXPECT_TRUE(getModulationPathway(nullptr, scaleNamed("C Major scale"), 3).empty());
}

TEST(ModulationPathway, IsEmptyForOneFiveOrSixCommonChords)
{
    const auto source = scaleNamed("C Major scale");
    // Counts the scales that met the condition, since the loop would also pass if none did.
    int numChecked = 0;

    for (const auto& destination : ScalesData::getInstance()->getAllScales())
    {
        if (const auto common = getCommonChords(source, destination, 3).size();
            common == 1 || common == 5 || common == 6)
        {
            EXPECT_TRUE(getModulationPathway(source, destination, 3).empty()) << describe(destination);
            ++numChecked;
        }
    }

    EXPECT_GT(numChecked, 0);
}

TEST(ModulationPathway, PlacesTheDestinationNearestToTheSource)
{
    // The source tonic is the reference. From C at 60, G is nearer below at 55 than above at 67.
    // F# is six semitones away either way and is placed above, at 66; from there C goes up to 72.
    const auto tonicOf = [](const char* source, const char* destination)
    { return bassesOf(getDestinationScaleChords(scaleNamed(source), scaleNamed(destination), 4, 3)).front(); };

    EXPECT_EQ(tonicOf("C Major scale", "F# Major scale"), 66);
    EXPECT_EQ(tonicOf("C Major scale", "G Major scale"), 55);
    EXPECT_EQ(tonicOf("F Major scale", "C Major scale"), 60);
    EXPECT_EQ(tonicOf("F# Major scale", "C Major scale"), 72);

    // The last three basses lie above the new tonic at 66: 71, 68 and 73 are its fourth, second
    // and fifth degrees.
    EXPECT_EQ(bassesOf(getModulationPathway(scaleNamed("C Major scale"), scaleNamed("F# Major scale"), 3).at(0)),
              (Pitches { 62, 71, 68, 73 }));
}

TEST(SecondaryChords, LeadIntoEachDegree)
{
    const auto cMajor = scaleNamed("C Major scale");

    // Each dominant stands a fifth above its degree: G 7 leads to C, and F# 7 to B. The chords
    // before them stand a whole tone above the degree, D min for C and C# min for B.
    EXPECT_EQ(describe(getSecondaryDominantChords(cMajor, 3)), "G 7, A 7, B 7, C 7, D 7, E 7, F# 7");
    EXPECT_EQ(describe(getSecondaryPreDominantChords(cMajor, 3, 3)),
              "D min, E min, F# min, G min, A min, B min, C# min");

    const auto inEMinor = getSecondaryDominantChords(scaleNamed("E Minor scale"), 3);
    EXPECT_EQ(describe(inEMinor, 2), "B min7, C# min7");
    // The basses are the scale from E at 64 raised by 7 semitones, and they climb on past the
    // octave without folding back.
    EXPECT_EQ(bassesOf(inEMinor), (Pitches { 71, 73, 74, 76, 78, 79, 81 }));
}

TEST(ModalInterchange, GoesRoundTheFamilyFromTheScalesOwnMode)
{
    // The rows follow the order of the names, starting with the scale's own mode, and each is
    // built on the same root. Row 3 is therefore Mixolydian and opens with D# 7, the sharp
    // spelling of Eb 7, while the last row is Major and opens with D# maj7.
    const auto dorian = scaleNamed("Eb Dorian mode");
    const auto rows = getModalInterchangeChords(dorian, 4, 2);

    EXPECT_EQ(getScaleAndModeNames(dorian).joinIntoString(" "),
              "Dorian Phrygian Lydian Mixolydian Minor Locrian Major");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(bassesOf(rows.front()), (Pitches { 51, 53, 54, 56, 58, 60, 61 }));
    EXPECT_EQ(describe(rows[3], 1), "D# 7");
    EXPECT_EQ(describe(rows.back(), 2), "D# maj7, F min7");

    // A major chord on the second degree as well as on the first shows that these are the Lydian
    // triads.
    EXPECT_EQ(describe(getModeChords(dorian, 2, 3), 2), "D# maj, F maj");
    EXPECT_TRUE(getModeChords(dorian, 2, 7).empty());
    EXPECT_TRUE(getModalInterchangeChords(nullptr, 3, 2).empty());
}
} // namespace Orvanta::State::Utils
