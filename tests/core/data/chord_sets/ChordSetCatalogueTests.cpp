/*
 * Builds small catalogues from JSON text and checks which sets they list, under which path, group
 * and mood, and which chords the sets give. The helpers turn names and semitone lists into JSON,
 * catalogueOf parses it, and the expectations compare plain names and pitches. The catalogue tests
 * cover filing, lookups, mood tags and broken input, while the ChordSet tests cover transposing a
 * set and carrying it from one scale into another.
 */
#include "ChordSetFixtures.h"

namespace Orvanta::Core::Data
{
using namespace MusicTheory;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// quoted() adds quote marks but escapes nothing, so the arguments must hold no quotes or
// backslashes. The moods go in as one comma-separated string, not as a JSON array.
juce::String tagRow(const juce::String& type, const juce::String& name, const juce::String& group,
                    const juce::String& moods)
{
    return R"({"Type":)" + type.quoted() + R"(,"Name":)" + name.quoted() + R"(,"Sub Category":)" + group.quoted()
           + R"(,"Feel/Mood":)" + moods.quoted() + "}";
}

// The chords must make a set that the catalogue keeps, since front() needs a list that is not
// empty. The result is copied out before the temporary catalogue is destroyed.
ChordSetPtr setOf(const juce::StringArray& chords, const juce::String& type)
{
    return catalogueOf({ category("Song Sets", { entry("Set", "Pop", chords, type) }) })->getSets().front();
}
} // namespace

TEST(ChordSetCatalogue, FilesEachCategoryAsTheBrowserShowsIt)
{
    // Two entries are absent from the paths expected below: Close, a voicing, and Single Notes,
    // whose chords have one note each. Neither uses up an index, so Drive follows Loud as 1.
    const auto catalogue = catalogueOf({
        category("Voicings", { entry("Close", "Voicings") }),
        category("Song Sets", { entry("Loud", "Rock"), entry("Single Notes", "Rock", { "0", "7" }),
                                entry("Drive (I-V-vi-IV)", "Common Progressions"), entry("Soft", "ballad") }),
        category("Artist Sets", { entry("Glow", "Keys") }),
        category("Community", { entry("Jam", "Band") }),
        category("Uncommon", { entry("I-III Deep Amber", "I-III") }),
    });

    Texts paths;

    for (const auto& set : catalogue->getSets())
        paths.push_back(juce::String(set->index) + " " + ChordSets::getBrowseCategoryPath(*set, "/"));

    EXPECT_THAT(paths,
                ElementsAre("0 Genres/Rock/Loud", "1 Common Progressions/I-V-vi-IV/Drive", "2 Genres/ballad/Soft",
                            "3 Artists/Keys/Glow", "4 Artists/Band/Jam", "5 Uncommon Progressions/I-III/Deep Amber"));
    // Groups sort without regard to case, or Rock would precede ballad. Artist and community sets
    // share one grouping, where Band comes before Keys, hence Jam before Glow despite its higher
    // index.
    EXPECT_THAT(textsOf(catalogue->getSongSets().getNames()), ElementsAre("ballad", "Rock"));
    EXPECT_THAT(namesOf(catalogue->getArtistSets().getAllSets()), ElementsAre("Jam", "Glow"));
    EXPECT_THAT(namesOf(catalogue->getCommonProgressions().getSets("I-V-vi-IV")), ElementsAre("Drive"));
    EXPECT_THAT(namesOf(catalogue->getUncommonProgressions().getSets("I-III")), ElementsAre("Deep Amber"));
    EXPECT_THAT(catalogue->getSongSets().getSets("Polka"), IsEmpty());
}

TEST(ChordSetCatalogue, KeepsVoicingsAndExploreSetsApart)
{
    // The chords are G B D, C E G and D F# A, whose notes together fit G major, the scale expected
    // below.
    const auto catalogue =
        catalogueOf({ category("Voicings", { entry("In G", "", { "7,11,14", "0,4,7", "2,6,9" }) }) }, {},
                    "{" + category("Explore", { entry("Day", "Pop", { "0,4,7" }, "bright") }) + "}");
    const ChordSets library(userFolder(), detectionFolder(), catalogue);
    const auto explore = catalogue->getExploreSets().at(0);

    EXPECT_EQ(library.findExploreChordSet(explore->uuid), explore);
    EXPECT_EQ(library.findChordSet(explore->uuid), nullptr);
    EXPECT_EQ(library.findChordSet(library.getVoicingsChordSet(0)->uuid), nullptr);
    EXPECT_EQ(library.getVoicingsChordSetScale(0), scaleNamed("G Major")->getId());
    // With a single voicings set, index 1 is past the end and gives a null id, just as -1 gives a
    // null set.
    EXPECT_TRUE(library.getVoicingsChordSetScale(1).isNull());
    EXPECT_EQ(library.getVoicingsChordSet(-1), nullptr);
}

TEST(ChordSetCatalogue, TakesMoodsFromTheRowsThatMatchInTypeNameAndGroup)
{
    // The first two rows both reach Loud: case does not matter, nor does "Song Set" for "Song
    // Sets", and their moods are merged with Dark counted once. Empty pieces and "ok" give no
    // mood. Sweet is tied to another group, and the community row adds nothing.
    const auto catalogue = catalogueOf(
        { category("Song Sets", { entry("Loud", "Rock") }), category("Community", { entry("Jam", "Band") }) },
        { tagRow("Song Set", "LOUD", "rock", "Wild,, Dark ,ok,"), tagRow("Song Sets", "Loud", "Rock", "Dark,Bold"),
          tagRow("Song Sets", "Loud", "Pop", "Sweet"), tagRow("Community Sets", "Jam", "Band", "Loose") });

    EXPECT_THAT(textsOf(catalogue->getSetsByMood().getNames()), ElementsAre("Bold", "Dark", "Wild"));
    EXPECT_THAT(namesOf(catalogue->getSetsByMood().getSets("Dark")), ElementsAre("Loud"));
}

TEST(ChordSetCatalogue, ReadsWhatItCanOfDamagedStreams)
{
    // Each stream is damaged differently: a category that is no array, entries without content,
    // tag rows that join to "[{]", and an unclosed explore array. The one good entry must survive
    // them all.
    const auto catalogue = catalogueOf(
        { R"("Artist Sets":5)", category("Song Sets", { "null", "{}", entry("Loud", "Rock") }) }, { "{" }, "[1");

    EXPECT_THAT(namesOf(catalogue->getSets()), ElementsAre("Loud"));
    EXPECT_THAT(catalogue->getExploreSets(), IsEmpty());
}

TEST(ChordSet, IsTransposedInACopy)
{
    // Octave 3 puts semitone 0 at pitch 60, so -12,4,7 is 48,64,67, and two semitones up give
    // 50,66,69. The original, read at octave 2, still gives 36,52,55, which shows that it was not
    // changed.
    const auto set = setOf({ "-12,4,7" }, "song");
    const auto moved = ChordSet::withTransposition(set, 2);

    EXPECT_THAT(pitchesOf(moved->getChords(3)), ElementsAre(Pitches { 50, 66, 69 }));
    EXPECT_THAT(namesOf(moved->getChords(3)), ElementsAre("D maj"));
    EXPECT_THAT(pitchesOf(set->getChords(2)), ElementsAre(Pitches { 36, 52, 55 }));
    EXPECT_EQ(moved->uuid, set->uuid);
    EXPECT_EQ(ChordSet::withTransposition(nullptr, 2), nullptr);
}

TEST(ChordSet, IsCarriedFromTheSourceScaleIntoTheTarget)
{
    using enum ScalesData::RootShift;
    const auto cMajor = scaleNamed("C Major");
    const auto aMinor = scaleNamed("A Minor");
    const auto set = setOf({ "0,4,7", "5,9,12" }, "song");

    // The target comes before the source in the arguments. Chords keep their scale degree: C
    // major, the first of C major, becomes A minor, and F major, the fourth, becomes D minor. The
    // nearest shift takes the root from 60 down to 57, where withinOctave goes up to 69.
    const auto near = ChordSets::getChordsInScale(*set, aMinor, cMajor, 3, nearest);
    EXPECT_THAT(pitchesOf(near), ElementsAre(Pitches { 57, 60, 64 }, Pitches { 62, 65, 69 }));
    EXPECT_THAT(namesOf(near), ElementsAre("A min", "D min"));
    EXPECT_EQ(pitchesOf(ChordSets::getChordsInScale(*set, aMinor, cMajor, 3, withinOctave)).front(),
              (Pitches { 69, 72, 76 }));

    const auto dMajor = scaleNamed("D Major");
    const auto pattern = setOf({ "0,4,7" }, "bright");
    EXPECT_THAT(namesOf(ChordSets::getChordsInScale(*pattern, dMajor, dMajor, 3, nearest)), ElementsAre("D maj"));
}
} // namespace Orvanta::Core::Data
