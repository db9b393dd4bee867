/*
 * Compares the built-in chord sets with the text sources that they are written in, and pins their
 * number, grouping and ids. The sources are parsed here independently of the library, and each
 * written set is then looked up among the loaded ones and compared chord by chord. The other tests
 * ask the catalogue directly, through a library that the fixture makes anew for each test. Several
 * expected numbers depend on one another, so adding a set to the sources usually means changing
 * more than one of them.
 */
#include "ChordSetFixtures.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "support/LibraryVocabulary.h"

namespace Orvanta::Core::Data
{
using namespace MusicTheory;
using namespace Testing;
using testing::Contains;

namespace
{
/** The fields of a line of the sources. */
struct WrittenSet
{
    juce::String group, name;
    juce::StringArray moods, chords;
};

// Takes a set from each line with exactly five fields between bars, and skips other lines and
// those that start with '#'. The first field is not used here.
std::vector<WrittenSet> readSources()
{
    std::vector<WrittenSet> sets;

    for (const auto& file : juce::File(CHORD_SET_SOURCES).findChildFiles(juce::File::findFiles, true, "*.txt"))
    {
        for (const auto& line : juce::StringArray::fromLines(file.loadFileAsString()))
        {
            auto fields = juce::StringArray::fromTokens(line, "|", {});
            fields.trim();

            if (fields.size() != 5 || line.startsWithChar('#'))
                continue;

            // The chords follow the last colon, or fill the field when there is none. Brackets
            // become quotation marks so that the split at spaces keeps a bracketed group whole: "C
            // [D F A] G" gives three chords, not five.
            const auto chordText = fields[4].fromLastOccurrenceOf(":", false, false).replaceCharacters("[]", "\"\"");
            auto chords = juce::StringArray::fromTokens(chordText, true);
            chords.removeEmptyStrings();
            sets.push_back({ .group = fields[1], .name = fields[2], .moods = splitTags(fields[3]), .chords = chords });
        }
    }

    return sets;
}

/** The pitch class of the note that a text begins with. */
int leadingNote(const juce::String& text)
{
    const auto letter = NotesData::getInstance()->getNote(text.substring(0, 1))->getPitch();
    // An accidental moves the letter by one: "Bb7" gives the note below B. For a text of one
    // letter, text[1] is the terminating null and nothing is added.
    return pitchClassOf(letter + (text[1] == '#') - (text[1] == 'b'));
}

void expectPlaysAsWritten(const Chord& chord, const juce::String& written)
{
    SCOPED_TRACE(written);
    EXPECT_FALSE(chord.getType()->isUndetermined());

    // A chord written in brackets begins with a quotation mark, not a note letter, so only its
    // type is checked.
    if (written.isQuotedString())
        return;

    // Without a slash the whole text is taken, so the lowest pitch has to be A for "Am" and E for
    // "Am/E".
    EXPECT_EQ(pitchClassOf(chord.getMidiPitches().front()),
              leadingNote(written.fromLastOccurrenceOf("/", false, false)));

    // The root is compared only for chords without a slash.
    if (!written.containsChar('/'))
        EXPECT_EQ(chord.getRoot()->getPitch(), leadingNote(written));
}

ChordSetPtrs allSetsOf(const ChordSetCatalogue& catalogue)
{
    // This is a copy, so the sets added below do not reach the catalogue.
    auto sets = catalogue.getSets();
    std::ranges::copy(catalogue.getExploreSets(), std::back_inserter(sets));

    // The voicings are read until the first index that has no set.
    for (int index = 0; catalogue.getVoicingsSet(index) != nullptr; ++index)
        sets.push_back(catalogue.getVoicingsSet(index));

    return sets;
}

class BuiltInChordSets : public testing::Test
{
protected:
    const ChordSets library { userFolder(), detectionFolder() };
    // This refers into the library, which therefore has to be declared first.
    const ChordSetCatalogue& catalogue = library.getCatalogue();
};
} // namespace

TEST_F(BuiltInChordSets, AllThatIsWrittenLoadsWithItsChordsAndMoods)
{
    const auto loaded = allSetsOf(catalogue);
    const auto sources = readSources();
    // The loop below goes only from the sources to the loaded sets, so a set loaded beyond them
    // would show up here alone.
    ASSERT_EQ(loaded.size(), sources.size());

    for (const auto& written : sources)
    {
        SCOPED_TRACE(written.group + ": " + written.name);
        const auto found = std::ranges::find_if(
            loaded, [&](const auto& set) { return set->subcategory == written.group && set->name == written.name; });
        ASSERT_NE(found, loaded.end());

        const auto& set = *found;
        const auto chords = set->getChords(defaultOctave);
        // This has to stop the test, since the loop below uses one index for both lists.
        ASSERT_EQ(std::ssize(chords), written.chords.size());

        for (int i = 0; i < written.chords.size(); ++i)
            expectPlaysAsWritten(*chords[static_cast<size_t>(i)], written.chords[i]);

        // Explore sets are held to neither fixed pitches nor a place among the moods.
        if (set->category == ChordSetCategory::explore)
            continue;

        EXPECT_TRUE(set->voicings.front()->hasFixedPitches());

        for (const auto& mood : written.moods)
            EXPECT_THAT(catalogue.getSetsByMood().getSets(mood), Contains(set)) << mood;
    }
}

TEST_F(BuiltInChordSets, KeepTheirUuids)
{
    const auto set = library.findChordSet(juce::Uuid("daab147c-68d6-4c5c-9e6b-0a483937c670"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(ChordSets::getBrowseCategoryPath(*set, " / "), "Genres / Pop / Open Window");
    EXPECT_NE(library.findExploreChordSet(AppConstants::defaultExploreChordSetUuid), nullptr);
}

TEST_F(BuiltInChordSets, HaveFourteenVoicingsOfTheDegreesOfCMajor)
{
    const auto cMajor = scaleNamed("C Major");

    for (int index = 0; index < 14; ++index)
    {
        const auto set = library.getVoicingsChordSet(index);
        ASSERT_NE(set, nullptr);
        SCOPED_TRACE(set->name);
        EXPECT_EQ(library.getVoicingsChordSetScale(index), cMajor->getId());

        const auto chords =
            ChordSets::getChordsInScale(*set, cMajor, cMajor, defaultOctave, ScalesData::RootShift::withinOctave);
        ASSERT_EQ(chords.size(), 7u);

        for (size_t degree = 0; degree < chords.size(); ++degree)
        {
            EXPECT_TRUE(cMajor->containsChord(chords[degree])) << degree;
            // The chords come in the order of the degrees: the first has to hold C, the fifth G.
            EXPECT_THAT(chords[degree]->getVoicedNotes(), Contains(cMajor->getNotes()[degree])) << degree;
        }
    }

    // The end of the list matters too, since allSetsOf stops at the first null.
    EXPECT_EQ(library.getVoicingsChordSet(14), nullptr);
}

TEST_F(BuiltInChordSets, CoverTheSixteenCommonProgressions)
{
    // The order counts as well as the names; it disregards case, which puts i-V-i-iv between
    // I-IV-vi-V and I-V-vi-IV.
    EXPECT_EQ(catalogue.getCommonProgressions().getNames().joinIntoString(" "),
              "I-ii-iii-IV-V I-iii7-vi-IV I-IV-I-V I-IV-ii-V I-IV-V-I I-IV-V-IV I-IV-vi-V i-V-i-iv I-V-vi-IV "
              "i-VI-III-VII I-vi-IV-V I-VII-I ii-V-I-vi ii7-V7-I7 vi-IV-I-V vi-V-IV-V");
}

TEST_F(BuiltInChordSets, AreSharedByLibrariesAndOutliveThem)
{
    {
        const ChordSets other(userFolder(), detectionFolder());
        // Comparing addresses shows that both libraries use one object, not two equal ones.
        EXPECT_EQ(&other.getCatalogue(), &catalogue);
        EXPECT_EQ(&other.getGuitarPositions(), &library.getGuitarPositions());
    }

    // The other library is gone by now, and the lookup still has to answer.
    EXPECT_EQ(InstrumentData::getTuningId(AppConstants::defaultTuningUuid), 10);
}
TEST_F(BuiltInChordSets, NameAtMostOneChordInAHundredAsUnknown)
{
    int chords = 0;
    juce::StringArray unknown;

    for (const auto& set : allSetsOf(catalogue))
    {
        for (const auto& chord : set->getChords(defaultOctave))
        {
            ++chords;

            // The name that the browser shows comes from the voiced pitches alone.
            if (ChordsData::getInstance()->identifyChord(chord->getMidiPitches())->getType()->isUndetermined())
                unknown.add(set->name + ": " + chord->getName(SlashBass::shown));
        }
    }

    // With no chords at all, the comparison below would hold as 0 <= 0.
    ASSERT_GT(chords, 0);
    // Multiplying avoids the rounding of an integer division: of 250 chords, two unknown pass as
    // 200 <= 250, and three fail as 300.
    EXPECT_LE(unknown.size() * 100, chords) << unknown.joinIntoString(", ");
}

TEST_F(BuiltInChordSets, FileSetsUnderEveryGroupTheBrowserListsAndUnderMoodsOfTheVocabulary)
{
    const auto moods = libraryMoods();
    const std::pair<const char*, const ChordSetGroups*> browsed[] {
        { "Song Sets", &catalogue.getSongSets() },
        { "Artist Sets", &catalogue.getArtistSets() },
        { "Common Progressions", &catalogue.getCommonProgressions() },
        { "Uncommon Progressions", &catalogue.getUncommonProgressions() },
        { "Moods", &catalogue.getSetsByMood() },
    };

    for (const auto& [category, groups] : browsed)
    {
        // A category without groups would pass the loop below unchecked.
        EXPECT_FALSE(groups->getNames().isEmpty()) << category;

        for (const auto& name : groups->getNames())
            EXPECT_FALSE(groups->getSets(name).empty()) << category << " / " << name;
    }

    // This finds moods outside the vocabulary; HoldTheWholeLibrary checks the other way, that no
    // mood of the vocabulary is without a set.
    for (const auto& mood : catalogue.getSetsByMood().getNames())
        EXPECT_TRUE(moods.contains(mood)) << mood;

    for (const auto& set : catalogue.getSongSets().getAllSets())
        EXPECT_TRUE(libraryGenres().contains(set->subcategory)) << set->subcategory << " / " << set->name;

    for (const auto& set : catalogue.getExploreSets())
        EXPECT_TRUE(libraryGenres().contains(set->subcategory)) << set->subcategory << " / " << set->name;
}

namespace
{
int countOf(const ChordSetPtrs& sets, const char* category)
{
    // The projection is applied with std::invoke, which follows the set pointers to the member.
    return static_cast<int>(std::ranges::count(sets, juce::String(category), &ChordSet::category));
}
} // namespace

TEST_F(BuiltInChordSets, HoldTheWholeLibrary)
{
    const auto& sets = catalogue.getSets();
    // The total of 707 is 643 song sets and the 64 common progressions counted next.
    EXPECT_EQ(countOf(sets, ChordSetCategory::songSets) + countOf(sets, ChordSetCategory::commonProgressions), 707);
    EXPECT_EQ(countOf(sets, ChordSetCategory::commonProgressions), 64);
    EXPECT_EQ(countOf(sets, ChordSetCategory::artistSets), 298);
    EXPECT_EQ(countOf(sets, ChordSetCategory::community), 30);
    EXPECT_EQ(countOf(sets, ChordSetCategory::uncommon), 20);
    // With three explore sets to a genre, 81 means 27 genres. At 24 song sets each that would be
    // 648, and one fewer in each of the five shorter genres leaves the 643 above.
    EXPECT_EQ(catalogue.getExploreSets().size(), 81u);

    const juce::StringArray shorterGenres { "Metal", "Reggae", "Disco", "Trap", "Afrobeat" };
    EXPECT_EQ(catalogue.getSongSets().getNames().size(), libraryGenres().size());

    for (const auto& genre : libraryGenres())
    {
        EXPECT_EQ(std::ssize(catalogue.getSongSets().getSets(genre)), shorterGenres.contains(genre) ? 23 : 24) << genre;

        juce::StringArray exploreMoods;

        for (const auto& set : catalogue.getExploreSets())
            if (set->subcategory == genre)
                exploreMoods.add(set->type);

        // The joined text fixes the order too, and a missing or repeated mood changes it.
        EXPECT_EQ(exploreMoods.joinIntoString(" "), "bright dark neutral") << genre;
    }

    for (const auto& progression : catalogue.getCommonProgressions().getNames())
        EXPECT_EQ(catalogue.getCommonProgressions().getSets(progression).size(), 4u) << progression;

    EXPECT_EQ(catalogue.getUncommonProgressions().getNames().size(), 10);

    // Ten progressions of two sets make the 20 above.
    for (const auto& progression : catalogue.getUncommonProgressions().getNames())
        EXPECT_EQ(catalogue.getUncommonProgressions().getSets(progression).size(), 2u) << progression;

    for (const auto& mood : libraryMoods())
        EXPECT_FALSE(catalogue.getSetsByMood().getSets(mood).empty()) << mood;
}
} // namespace Orvanta::Core::Data
