/*
 * Checks how an archive of JSON pattern files, with an optional table of tags, becomes the
 * expression library. Each test zips a few patterns in memory, imports them and looks at names,
 * keys, links between major and minor sets, tags or sorting. The main list keeps the order of the
 * archive while the trees are sorted, so tests index the list by the order in which they wrote the
 * files.
 */
#include "PatternArchive.h"
#include "core/data/expressions/ExpressionSets.h"
#include "core/music_theory/tables/ScalesData.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Data
{
using namespace Testing;

namespace
{
// Gives an empty text when the set has no known scale, so a missing key shows up as a failed
// comparison and not as a null access.
juce::String scaleNameOf(const ExpressionSetPtr& set)
{
    const auto scale = MusicTheory::ScalesData::getInstance()->getScale(set->scale);
    return scale == nullptr ? juce::String() : scale->getName();
}

juce::String childrenOf(const juce::ValueTree& node)
{
    return ExpressionSets::getChildTypeNames(node).joinIntoString(",");
}

// G, B, D, F sharp and G: the F sharp rules out C major, so a pattern with these notes shows
// whether its key came from them or from somewhere else.
const std::vector inGMajor { 55, 59, 62, 66, 67 };
} // namespace

TEST(ExpressionImport, ReadsAPatternAndSkipsWhatIsNone)
{
    const PatternFile good { "Bass", "Common Bass", "Root Pulse", { 36, 43 } };
    // Two of the six files become sets. Broken JSON, a bare array, an unknown folder and a second
    // file with the same id are skipped. The last one has a known folder, so it is kept without
    // name or scale although its data is a mere number.
    const auto contents = importArchive(zip({ { "a.JSON", good.toJson() },
                                              { "b.json", "{ broken" },
                                              { "c.json", "[1]" },
                                              { "d.json", PatternFile { "Drums", "Rock", "Beat" }.toJson() },
                                              { "e.json", good.toJson() },
                                              { "f.json", R"({"folder": "bass", "expressionsData": 3})" } }));

    ASSERT_EQ(namesOf(contents.mainList), "Root Pulse,");
    const auto& set = *contents.mainList[0];
    EXPECT_EQ(set.uuid, good.uuid);
    // In "Common Bass" the first word of the name serves as a further folder level.
    EXPECT_EQ(set.optionalFolder, "Root");
    EXPECT_EQ(set.octaveDiff, -2);
    EXPECT_EQ(set.expressionsData,
              (ExpressionsData { { 96, 4, 4, { 36, 43 }, 384 },
                                 { { 1, 0, 36, 90, 0, 0, 48, 0 }, { 2, 1, 43, 90, 96, 0, 48, 0 } } }));
    EXPECT_TRUE(contents.mainList[1]->scale.isNull());
    EXPECT_EQ(contents.mainList[1]->indexInType, 1);
    // Bytes that are no archive must give empty contents, not a failure.
    EXPECT_TRUE(importArchive(toBlock("no archive")).mainList.empty());
}

TEST(ExpressionImport, TakesOneSuffixOffANameAndOnlyAWholeWord)
{
    const struct
    {
        const char* written;
        const char* name;
        // A key written in the name wins over the notes, so the first case is C major although its
        // notes are in G. A bare "Major" names no key, and the notes decide.
        const char* scale;
    } cases[] {
        { "Jazz Melody 1 - C Major", "Jazz Melody 1", "C Major scale" },
        { "Epic Major", "Epic", "G Major scale" },
        { "Lo-Fi maj", "Lo Fi", "G Major scale" },
        { "Riff_major", "Riff", "G Major scale" },
        { "Vitamin", "Vitamin", "G Major scale" },
        { "Drum Major Major", "Drum Major", "G Major scale" },
    };

    for (const auto& [written, name, scale] : cases)
    {
        // Each name gets an archive of its own, so that no pattern can influence the key of
        // another.
        const auto sets = importArchive(makeArchive({ { "Melody", "Pop", written, inGMajor } })).mainList;
        ASSERT_EQ(namesOf(sets), name);
        EXPECT_EQ(scaleNameOf(sets[0]), scale) << written;
    }
}

TEST(ExpressionImport, LinksMinorSetsToTheirMajorSets)
{
    const std::vector aMinorTriad { 57, 60, 64 };
    // The minor file comes first here and its major second, so linking cannot depend on the order
    // of the files.
    const auto sets = importArchive(makeArchive({ { "Melody", "Jazz", "Tune - C Minor", aMinorTriad },
                                                  { "Melody", "Jazz", "Tune - C Major" },
                                                  { "Melody", "Jazz", "Epic Major" },
                                                  { "Melody", "Jazz", "Epic Minor", aMinorTriad },
                                                  { "Bass", "Triplet Bass", "Roll" },
                                                  { "Bass", "Triplet Bass", "Roll min", aMinorTriad },
                                                  { "Bass", "Pop", "Roll" },
                                                  { "Bass", "Pop", "Orphan Minor" } }))
                          .mainList;

    // Linked minor sets leave the main list, and so does the orphan, which has no major set to
    // hang on.
    ASSERT_EQ(namesOf(sets), "Tune,Epic,Roll,Roll");
    ASSERT_TRUE(sets[0]->relativeMinorSet && sets[1]->relativeMinorSet && sets[2]->relativeMinorSet);
    EXPECT_EQ(sets[0]->relativeMinorSet->name, "Tune_minor");
    EXPECT_EQ(scaleNameOf(sets[0]->relativeMinorSet), "C Minor scale");
    EXPECT_EQ(scaleNameOf(sets[1]->relativeMinorSet), "A Minor scale");
    // The notes of "Roll min" spell A minor, so this key does not come from them.
    EXPECT_EQ(scaleNameOf(sets[2]->relativeMinorSet), "C Minor scale");
    // The two sets named "Roll" lie in different subfolders; the minor one belongs to "Triplet
    // Bass" alone.
    EXPECT_EQ(sets[3]->relativeMinorSet, nullptr);
}

TEST(ExpressionImport, FindsTheKeyOfAPatternWhoseNameHasNone)
{
    // The notes 55, 59 and 62 fit several major keys. "Funk 9" stands in two folders with the same
    // notes, which shows that the listed key holds for the bass pattern only. "Lead 2" takes its
    // key from a file that comes after it, while "Other 2" has no such partner and falls back on
    // its notes.
    const struct
    {
        PatternFile file;
        const char* scale;
    } cases[] {
        { { "Bass", "Funk", "Funk 8", { 55, 59, 62 } }, "C Major scale" }, // G major ranks first, but C major fits too
        { { "Bass", "Funk", "Funk 9", inGMajor }, "C Minor scale" },       // listed
        { { "Phrases", "Funk", "Funk 9", inGMajor }, "G Major scale" },
        { { "Melody", "Lead", "Lead 2", inGMajor }, "A Minor scale" }, // follows the next one
        { { "Melody", "Lead", "Lead", { 57, 60, 64 } }, "A Minor scale" },
        { { "Melody", "Other", "Other 2", inGMajor }, "G Major scale" },
    };

    std::vector<PatternFile> files;

    for (const auto& testCase : cases)
        files.push_back(testCase.file);

    // The index of a set is its place in the main list, which matches the cases as long as all of
    // them are imported.
    for (const auto& set : importArchive(makeArchive(files)).mainList)
        EXPECT_EQ(scaleNameOf(set), cases[set->index].scale) << set->folder << "/" << set->name;
}

TEST(ExpressionImport, TakesTagsFromTheFirstRowThatAppliesAndHasAny)
{
    const auto contents = importArchive(
        makeArchive(
            { { "Bass", "EDM", "EDM Bass 1" }, { "Phrases", "Other Time", "6/8 3" }, { "Melody", "X", "EDM 1" } }),
        R"([{"Name": "EDM Bass 1", "Type": "Bass", "Feel/Mood": null},
            {"Name": "edm 1", "Type": "BASS", "Feel/Mood": "Smooth, Energetic,, Confident, Ok,", "Genre": "House"},
            {"Name": "EDM Bass 1", "Type": "Bass", "Feel/Mood": "Late"},
            {"Name": "6/8 Phrase 3", "Type": "Phrase", "Genre": "Folk"}])");

    // Empty parts of the list and "Ok" do not become moods.
    EXPECT_EQ(childrenOf(contents.moodTree), "Confident,Energetic,Smooth");
    EXPECT_EQ(childrenOf(contents.genreTree), "Folk,House");
    EXPECT_EQ(contents.mainList[1]->genre, "Folk");
    EXPECT_EQ(contents.mainList[2]->mood, "");
}

TEST(ExpressionImport, SortsTypesFoldersAndNames)
{
    std::vector<PatternFile> files { { "Performances", "Adagio", "Slow" } };

    for (const auto* subfolder :
         { "Other Time Signature", "Triplet Bass", "Common A", "Blues Bass", "Vivace", "Adagio", "Common Bass" })
        files.push_back({ "Bass", subfolder, "Line" });

    for (const auto* name : { "Riff A", "Riff A 10", "Riff A 2", "Lick" })
    {
        files.push_back({ "Melody", "Riffs", name });
        files.push_back({ "Passages", "", name });
    }

    const auto contents = importArchive(makeArchive(files));

    EXPECT_EQ(childrenOf(contents.mainTree), "Performances,Bass,Melody");
    // "Common Bass" leads and the tempo names follow; triplets and other time signatures close the
    // list, and the rest is alphabetical between them.
    EXPECT_EQ(childrenOf(contents.mainTree.getChild(1)),
              "Common Bass,Adagio,Vivace,Blues Bass,Common A,Triplet Bass,Other Time Signature");
    // Numbers sort by value, so 2 comes before 10, and the name without a number comes after its
    // numbered relatives.
    EXPECT_EQ(childrenOf(contents.mainTree.getChild(2).getChild(0)), "Lick,Riff A 2,Riff A 10,Riff A");
    ASSERT_EQ(namesOf(contents.passages), "Lick,Riff A 2,Riff A 10,Riff A");
    // "Riff A 10" was the second passage written but is third after sorting, so the index of a
    // passage follows the sorted list.
    EXPECT_EQ(contents.passages[2]->index, 2);
    EXPECT_EQ(contents.passages[2]->indexInType, 2);
}

} // namespace Orvanta::Core::Data
