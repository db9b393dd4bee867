/*
 * Checks which chords are suggested to follow a given one, as learned from the progressions in a
 * catalogue. Each test builds a small catalogue from chord strings, then asks for candidates
 * either by scale degree, which keeps to chords of the scale, or by interval, which carries a step
 * to any root. Expected answers are chord names, in order of frequency where the order matters.
 */
#include "ChordSetFixtures.h"
#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::Suggest
{
using namespace Core::MusicTheory;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Mode = ChordStatistics::Mode;

namespace
{
// Notes are semitones above C, so "5,9,12" is F, A, C and "8,12,15" is A flat, C, E flat.
constexpr auto c = "0,4,7", dm = "2,5,9", f = "5,9,12", g = "7,11,14", am = "9,12,16", aFlat = "8,12,15";
constexpr int plenty = 20;

class Statistics
{
public:
    // Puts each progression into the catalogue as a set of its own, so no step leads from the end
    // of one to the start of the next. The category name decides whether the sets are learned from
    // at all.
    explicit Statistics(const std::vector<juce::StringArray>& sets, const juce::String& categoryName = "Song Sets")
    {
        juce::StringArray entries;

        for (const auto& chords : sets)
            entries.add(entry("Set", "Group", chords));

        catalogue = catalogueOf({ category(categoryName, entries) });
    }

    Texts byDegree(const char* chord, const char* scale, int maxCount = plenty) const
    {
        return namesOf(
            catalogue->getChordStatistics().getCandidateChords(chordNamed(chord), scaleNamed(scale), maxCount));
    }

    // Differs from byDegree by passing a mode, which makes the query go by interval and choose
    // whether chords of the scale are allowed.
    Texts byInterval(const char* chord, const char* scale, Mode mode = Mode::anyChord, int maxCount = plenty) const
    {
        const auto& statistics = catalogue->getChordStatistics();
        return namesOf(statistics.getCandidateChords(chordNamed(chord), scaleNamed(scale), maxCount, mode));
    }

private:
    static ChordPtr chordNamed(const char* name) { return ChordsData::getInstance()->getChord(name); }

    std::shared_ptr<const Core::Data::ChordSetCatalogue> catalogue;
};
} // namespace

TEST(ChordStatistics, LearnsEveryStepButTheLast)
{
    const Statistics cadence({ { c, f, g, c } });
    EXPECT_THAT(cadence.byDegree("C maj", "C Major"), ElementsAre("F maj"));
    EXPECT_THAT(cadence.byDegree("F maj", "C Major"), ElementsAre("G maj"));

    // Repeating C must not offer C maj as its own follower. The last step, F to A minor, lies four
    // semitones up and would add E min here if it were learned.
    const Statistics endingOnMinor({ { c, c, f, am } });
    EXPECT_THAT(endingOnMinor.byInterval("C maj", "C Major"), ElementsAre("F maj"));
}

TEST(ChordStatistics, CarriesStepsToEveryKeyAndDegree)
{
    const Statistics statistics({ { c, f, g, c } });

    // B to E is the same five semitones up as C to F. The other learned step, F to G, would lead
    // from B to C sharp major, which is no chord of E major.
    EXPECT_THAT(statistics.byDegree("B maj", "E Major"), ElementsAre("E maj"));
    EXPECT_THAT(statistics.byInterval("Eb maj", "D Major"), UnorderedElementsAre("Ab maj", "F maj"));
    EXPECT_THAT(statistics.byDegree("Eb maj", "D Major"), IsEmpty());
}

TEST(ChordStatistics, OffersTheMostFrequentFollowersFirst)
{
    // A minor is followed three times by F, twice by G and once by D minor. The closing step to C
    // is not learned.
    const Statistics statistics({ { am, f, am, f, am, g, am, f, am, g, am, dm, c } });

    EXPECT_THAT(statistics.byDegree("A min", "A Minor"), ElementsAre("F maj", "G maj", "D min"));
    EXPECT_THAT(statistics.byDegree("A min", "A Minor", 2), ElementsAre("F maj", "G maj"));
    EXPECT_THAT(statistics.byInterval("E min", "C Major", Mode::anyChord, 2), ElementsAre("C maj", "D maj"));
    // Seen from E min, the followers are C maj, then D maj. C maj belongs to the scale, so the
    // limit of one must be applied after the filter, or nothing would be left.
    EXPECT_THAT(statistics.byInterval("E min", "C Major", Mode::outsideScale, 1), ElementsAre("D maj"));
    EXPECT_THAT(statistics.byDegree("A min", "A Minor", 0), IsEmpty());
}

TEST(ChordStatistics, CountsAStepToABorrowedRootByIntervalOnly)
{
    // D minor holds A and the A flat chord holds A flat, so no major scale has both chords. The
    // step therefore has an interval but no pair of degrees.
    const Statistics statistics({ { c, g, dm, aFlat, f, c, am } });

    EXPECT_THAT(statistics.byInterval("D min", "C Major"), ElementsAre("Ab maj"));
    EXPECT_THAT(statistics.byDegree("D min", "C Major"), IsEmpty());
    EXPECT_THAT(statistics.byDegree("E min", "C Major"), IsEmpty());
}

TEST(ChordStatistics, LearnsOnlyFromSongArtistAndCommunitySetsOfFourChords)
{
    const std::pair<const char*, size_t> cases[] {
        { "Artist Sets", 2 }, { "Community", 2 }, { "Uncommon", 0 }, { "Voicings", 0 }
    };

    // Two followers are F maj from the step C to F, and D maj from the step F to G moved to C.
    for (const auto& [categoryName, numFollowers] : cases)
        EXPECT_EQ(Statistics({ { c, f, g, c } }, categoryName).byInterval("C maj", "C Major").size(), numFollowers)
            << categoryName;

    EXPECT_THAT(Statistics({ { c, f, g } }).byInterval("C maj", "C Major"), IsEmpty());
}

TEST(ChordStatistics, HasNothingForAMissingChordOrScale)
{
    const Statistics statistics({ { c, f, g, c } });

    EXPECT_THAT(statistics.byDegree("no chord", "C Major"), IsEmpty());
    EXPECT_THAT(statistics.byInterval("C maj", "no"), IsEmpty());

    const auto rest = ChordsData::getInstance()->getRestChord();
    // Statistics that have learned nothing, asked about a rest, must give an empty list as well.
    EXPECT_THAT(ChordStatistics().getCandidateChords(rest, scaleNamed("C Major"), plenty, Mode::anyChord), IsEmpty());
}
} // namespace Orvanta::Suggest
