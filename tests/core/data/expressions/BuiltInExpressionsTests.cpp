/*
 * Checks the expression library that is built into the program, by comparing what was loaded with
 * the entries of the embedded archive and with the vocabulary of moods and genres. The tests load
 * it through one helper, which names a cache file in the test home and a fixed version. The last
 * test asks for the full library and is switched off by its name.
 */
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "support/LibraryVocabulary.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Data
{

namespace
{
std::shared_ptr<const ExpressionSets> loadBuiltIn()
{
    return shareBuiltInExpressions({ Testing::testHome().getChildFile("Cache"), "1" });
}

/** The pattern files of each folder of the archive, minor variants included. */
std::map<juce::String, int> countFilesByFolder()
{
    // The archive reads from this stream, so the stream must be declared first and outlive it.
    juce::MemoryInputStream stream(getBuiltInExpressionArchive());
    const juce::ZipFile archive(stream);
    std::map<juce::String, int> counts;

    // Counts by the second part of the path: "Library/Bass/Pop/Line.json" would count for "Bass".
    // An entry without a slash would be counted under an empty name.
    for (int i = 0; i < archive.getNumEntries(); ++i)
        ++counts[archive.getEntry(i)
                     ->filename.fromFirstOccurrenceOf("/", false, false)
                     .upToFirstOccurrenceOf("/", false, false)];

    return counts;
}
} // namespace

TEST(BuiltInExpressions, LoadsEveryPatternThatWasWrittenWithItsTags)
{
    const auto library = loadBuiltIn();
    auto loaded = library->getPassageSets().size();

    for (const auto& set : library->getMainList())
    {
        // A minor variant hangs on its major set and is not in the main list, yet it is a file of
        // its own in the archive. One set with a variant therefore accounts for two entries.
        loaded += set->relativeMinorSet != nullptr ? 2u : 1u;
        EXPECT_TRUE(set->mood.isNotEmpty() && set->genre.isNotEmpty()) << set->name;
    }

    juce::MemoryInputStream archive(getBuiltInExpressionArchive());
    // Equality means that no entry was skipped on import, so a broken, duplicate or stray file in
    // the archive fails here.
    EXPECT_EQ(static_cast<int>(loaded), juce::ZipFile(archive).getNumEntries());
    EXPECT_EQ(library->getExpressionChoices().getAll().size(), library->getMainList().size());
    EXPECT_EQ(ExpressionSets::getChildTypeNames(library->getMainTree()), ExpressionSets::getExpressionTypeNames());
}

TEST(BuiltInExpressions, StartsWithTheDefaultPerformance)
{
    // The library handle is released at the end of this statement; the copied pointer keeps the
    // set alive.
    const auto first = loadBuiltIn()->getMainList().front();

    EXPECT_EQ(first->uuid, juce::Uuid(defaultPerformanceId));
    EXPECT_EQ(first->getType(), ExpressionType::performances);
}

TEST(BuiltInExpressions, IsSharedWithinTheProcess)
{
    // Holding the first handle keeps the library in use, so the second call must return the same
    // object and not an equal one.
    const auto first = loadBuiltIn();

    EXPECT_EQ(loadBuiltIn(), first);
}

TEST(BuiltInExpressions, FilePatternsInEveryFolderUnderMoodsOfTheVocabularyAndTheLibraryGenres)
{
    const auto library = loadBuiltIn();
    const auto& mainTree = library->getMainTree();

    for (int folder = 0; folder < mainTree.getNumChildren(); ++folder)
    {
        SCOPED_TRACE(mainTree.getChild(folder).getType().toString());
        EXPECT_FALSE(ExpressionSets::getChildTypeNames(mainTree, folder).isEmpty());
    }

    EXPECT_FALSE(library->getPassageSets().empty());

    // These loops look in one direction: each tag in use must be known. Whether each known tag is
    // in use is left to the test below.
    for (const auto& mood : ExpressionSets::getChildTypeNames(library->getMoodTree()))
        EXPECT_TRUE(Testing::libraryMoods().contains(mood)) << mood;

    for (const auto& genre : ExpressionSets::getChildTypeNames(library->getGenreTree()))
        EXPECT_TRUE(Testing::libraryGenres().contains(genre)) << genre;
}

// The library is being filled folder by folder; this runs once it holds every pattern.
TEST(BuiltInExpressions, DISABLED_HoldTheWholeLibrary)
{
    // GoogleTest compiles a test with this prefix but skips it unless disabled tests are asked
    // for.
    const auto library = loadBuiltIn();
    const auto counts = countFilesByFolder();
    auto files = 0;

    // A folder without files has no key in the map, and at() would throw for it, so it is counted
    // as 0 and fails with its name.
    for (const auto& folder : ExpressionSets::getExpressionTypeNames())
        EXPECT_GE(counts.contains(folder) ? counts.at(folder) : 0, 40) << folder;

    // Passages are kept apart from the main list and its types, so they need a check of their own.
    EXPECT_GE(counts.contains("Passages") ? counts.at("Passages") : 0, 40);

    for (const auto& [folder, count] : counts)
        files += count;

    EXPECT_EQ(files, 1334);

    const auto moods = ExpressionSets::getChildTypeNames(library->getMoodTree());
    const auto genres = ExpressionSets::getChildTypeNames(library->getGenreTree());

    for (const auto& mood : Testing::libraryMoods())
        EXPECT_TRUE(moods.contains(mood)) << mood;

    for (const auto& genre : Testing::libraryGenres())
        EXPECT_TRUE(genres.contains(genre)) << genre;
}

} // namespace Orvanta::Core::Data
