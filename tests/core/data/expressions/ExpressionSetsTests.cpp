/*
 * Checks how the finished library is queried: by id, by tree position, as a flat list and as a set
 * of choices. The fixture imports six patterns, one of them tagged, and the tests read from that
 * one library. The last test stands apart and checks how a set grows when more notes are asked for
 * than it has.
 */
#include "PatternArchive.h"
#include "core/data/expressions/ExpressionSets.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Data
{
using namespace Testing;

namespace
{
class ExpressionLibrary : public ::testing::Test
{
protected:
    const std::vector<PatternFile> files { { "Bass", "Pop Bass", "Pulse" },     { "Bass", "Common Bass", "Root 2" },
                                           { "Bass", "Common Bass", "Root 1" }, { "Bass", "Common Bass", "Fifth 1" },
                                           { "Passages", "", "Run" },           { "Passages", "", "Fall" } };

    const ExpressionSets library { importArchive(
        makeArchive(files), R"([{"Name": "Pulse", "Type": "Bass", "Feel/Mood": "Calm, Smooth", "Genre": "Pop"}])") };
};

// Returns a copy, since the imported contents that own the set are gone when the function returns.
ExpressionSet setWithNotes(const std::vector<int>& notes)
{
    return *importArchive(makeArchive({ { "Rhythms", "Pop", "Stabs", notes } })).mainList.front();
}
} // namespace

TEST_F(ExpressionLibrary, GivesTheFirstSetForAnUnknownId)
{
    EXPECT_EQ(library.getExpressionSet(files[2].uuid)->name, "Root 1");
    // "Pulse" is first in the archive and so in the main list, although the tree shows it last.
    EXPECT_EQ(library.getExpressionSet(juce::Uuid::null())->name, "Pulse");
    // A passage id is unknown among the expressions and the other way round, so each query falls
    // back on the first set of its own list. For passages that is "Fall", because they are sorted.
    // An empty library has nothing to fall back on and gives null.
    EXPECT_EQ(library.getExpressionSet(files[4].uuid)->name, "Pulse");
    EXPECT_EQ(library.getPassageSet(files[4].uuid)->name, "Run");
    EXPECT_EQ(library.getPassageSet(files[0].uuid)->name, "Fall");
    EXPECT_EQ(ExpressionSets().getExpressionSet(files[0].uuid), nullptr);
}

TEST_F(ExpressionLibrary, ListsASetOncePerTagButOffersItOnce)
{
    // Four sets come from the main tree, then "Pulse" again for each of its two moods and its
    // genre, which makes seven.
    EXPECT_EQ(namesOf(library.getAllExpressions()), "Fifth 1,Root 1,Root 2,Pulse,Pulse,Pulse,Pulse");
    EXPECT_EQ(library.getExpressionChoices().getAll().size(), 4u);
}

TEST_F(ExpressionLibrary, TellsWhereEachLeafLies)
{
    using Place = std::pair<ExpressionSets::ExpressionWalkPath, juce::String>;
    std::map<juce::String, Place> places;
    library.walkExpressionsTree(library.getMainTree(),
                                [&places](auto path, const auto& folders, const auto& set) {
                                    places[set->name] = { path, folders };
                                });

    // The path counts type, folder, subfolder and leaf from 0. "Root" is 1 because "Fifth" sorts
    // before it. "Pop Bass" has no subfolders, so that level stays 0 for "Pulse" and is missing
    // from the text.
    EXPECT_EQ(places["Root 1"], Place({ 0, 0, 1, 0 }, juce::String::fromUTF8("Bass · Common Bass · Root")));
    EXPECT_EQ(places["Pulse"], Place({ 0, 1, 0, 0 }, juce::String::fromUTF8("Bass · Pop Bass")));
}

TEST_F(ExpressionLibrary, ListsTheSetsOfAFolder)
{
    const auto& tree = library.getMainTree();

    EXPECT_TRUE(ExpressionSets::hasSubfolders(tree, 0, 0));
    EXPECT_FALSE(ExpressionSets::hasSubfolders(tree, 0, 1));
    EXPECT_EQ(ExpressionSets::getChildTypeNames(tree, 0, 0), juce::StringArray("Fifth", "Root"));
    // Positions outside the tree give an empty result.
    EXPECT_TRUE(ExpressionSets::getChildTypeNames(tree, 5, -1).isEmpty());
    // A subfolder of -1 takes the sets of all subfolders together.
    EXPECT_EQ(namesOf(library.getExpressionSets(tree, 0, 0, -1)), "Fifth 1,Root 1,Root 2");
    EXPECT_EQ(namesOf(library.getExpressionSets(tree, 0, 0, 1)), "Root 1,Root 2");
    EXPECT_EQ(namesOf(library.getExpressionSets(tree, 0, 7, 0)), "");
}

TEST(ExpressionSet, DoublesNotesUpwardsUntilThereAreEnough)
{
    // Notes are repeated an octave higher until there are eight. 43 would give 55, which is
    // already there, so 48, 52 and 55 add 60, 64 and 67. The eighth note comes from two octaves
    // up, where 67 is taken and 48 gives 72.
    const auto data = setWithNotes({ 43, 48, 52, 55 }).withNoteCount(8).expressionsData;
    EXPECT_EQ(data.metaData.allNotesNumber, (std::vector { 43, 48, 52, 55, 60, 64, 67, 72 }));

    std::vector<std::array<int, 3>> positionNoteAndIndex;

    for (const auto& event : data.events)
        positionNoteAndIndex.push_back({ event.position, event.noteNumber, event.noteIndex });

    // Each added note sounds at the position of the note it was raised from, so 60 and 72 join 48
    // at 96. The index is the place in the full note list.
    EXPECT_EQ(positionNoteAndIndex, (std::vector<std::array<int, 3>> { { 0, 43, 0 },
                                                                       { 96, 48, 1 },
                                                                       { 96, 60, 4 },
                                                                       { 96, 72, 7 },
                                                                       { 192, 52, 2 },
                                                                       { 192, 64, 5 },
                                                                       { 288, 55, 3 },
                                                                       { 288, 67, 6 } }));

    // An octave above 116 is 128, beyond the highest MIDI note, so the set stays as it is although
    // five notes were asked for.
    const auto high = setWithNotes({ 116, 120 });
    EXPECT_EQ(high.withNoteCount(5).expressionsData, high.expressionsData);
}

} // namespace Orvanta::Core::Data
